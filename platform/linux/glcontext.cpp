// glcontext.cpp -- device contexts, pixel formats, OpenGL rendering contexts and the buffer swap, over SDL's GL.
//
// LIMITATIONS: one pixel format (index 1) that maps the record onto SDL's GL attributes; contexts are compatibility
// contexts; a context made current on a fullscreen window draws into the fullscreen picture (present.cpp). The buffer
// swap paces the frames to the display's refresh where the driver does not wait for it.
#include <SDL.h>

#include "platform/frame_pacing.h"
#include "platform/linux/layer.h"
#include "platform/seam_checks.h"

// The calls of this file whose failure a test may ask for.
static const SeamCall kSeamGetDC = SeamDeclareCall("GetDC");
static const SeamCall kSeamReleaseDC = SeamDeclareCall("ReleaseDC");
static const SeamCall kSeamChoosePixelFormat = SeamDeclareCall("ChoosePixelFormat");
static const SeamCall kSeamSetPixelFormat = SeamDeclareCall("SetPixelFormat");
static const SeamCall kSeamWglCreateContext = SeamDeclareCall("wglCreateContext");
static const SeamCall kSeamWglMakeCurrentNull = SeamDeclareCall("wglMakeCurrent(NULL)");
static const SeamCall kSeamWglMakeCurrent = SeamDeclareCall("wglMakeCurrent");
static const SeamCall kSeamWglDeleteContext = SeamDeclareCall("wglDeleteContext");

static struct {
    HGLRC current;  // the context current on this thread
    HDC currentDC;  // the device context it was made current with
} gl;

// True when the device context belongs to a live window.
static bool IsLiveDC(HDC dc) { return dc && LayerIsLiveWindow(dc->window) && dc->window->dc == dc; }

// Gives the window's own device context, made on the first call (every window here is CS_OWNDC).
HDC WINAPI GetDC(HWND window)
{
    if (!window)
        RefuseArgument("GetDC", "screen device context");
    if (!LayerIsLiveWindow(window) || SeamShouldFail(kSeamGetDC))
        return nullptr;
    if (!window->dc) {
        window->dc = new HDC__();
        window->dc->window = window;
    }
    return window->dc;
}

// Checks that the device context belongs to the window; an own device context stays with its window until it goes.
int WINAPI ReleaseDC(HWND window, HDC dc)
{
    SeamRecordRelease("ReleaseDC");
    if (SeamShouldFail(kSeamReleaseDC) || !LayerIsLiveWindow(window) || !IsLiveDC(dc) || dc->window != window)
        return 0;
    return 1;
}

// Accepts the one kind of record the program fills in and answers with the layer's only pixel format, 1.
int WINAPI ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* format)
{
    const DWORD known = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    if (!format || format->nSize != sizeof(PIXELFORMATDESCRIPTOR) || format->nVersion != 1 ||
        (format->dwFlags & ~known) || format->iPixelType != PFD_TYPE_RGBA || format->iLayerType != PFD_MAIN_PLANE ||
        format->cAccumBits || format->cAuxBuffers)
        RefuseArgument("ChoosePixelFormat", "pixel format field");
    if (!IsLiveDC(dc) || SeamShouldFail(kSeamChoosePixelFormat))
        return 0;
    return 1;
}

// Makes the native window with the GL visual that the record asks for (its depth, falling back to 24 bits).
BOOL WINAPI SetPixelFormat(HDC dc, int formatIndex, const PIXELFORMATDESCRIPTOR* format)
{
    if (formatIndex != 1 || !format)
        RefuseArgument("SetPixelFormat", "format index");
    if (!IsLiveDC(dc) || dc->pixelFormatSet || SeamShouldFail(kSeamSetPixelFormat))
        return FALSE;
    if (!dc->window->native && !LayerMakeNativeWindow(dc->window, format, LayerShowsProgramIcon(dc->window)))
        return FALSE;
    dc->pixelFormatSet = true;
    return TRUE;
}

// Makes a compatibility context on the window's native window, leaving the current context as it was.
HGLRC WINAPI wglCreateContext(HDC dc)
{
    if (!IsLiveDC(dc) || !dc->pixelFormatSet || SeamShouldFail(kSeamWglCreateContext))
        return nullptr;
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    SDL_GLContext made = SDL_GL_CreateContext(dc->window->native);
    if (!made)
        return nullptr;
    SDL_GL_MakeCurrent(previousWindow, previous);
    HGLRC context = new HGLRC__();
    context->gl = made;
    context->window = dc->window;
    return context;
}

// Makes the context current with vertical sync; on a fullscreen window it first gives the context the off-screen
// surface that the picture is drawn into. Two nulls make no context current.
BOOL WINAPI wglMakeCurrent(HDC dc, HGLRC context)
{
    if (!dc && !context) {
        SeamRecordRelease("wglMakeCurrent(NULL)");
        if (SeamShouldFail(kSeamWglMakeCurrentNull))
            return FALSE;
        if (gl.current)
            SDL_GL_MakeCurrent(gl.current->window->native, nullptr);
        gl.current = nullptr;
        gl.currentDC = nullptr;
        return TRUE;
    }
    if (!dc || !context)
        RefuseArgument("wglMakeCurrent", "half-empty arguments");
    if (!IsLiveDC(dc) || dc->window != context->window || SeamShouldFail(kSeamWglMakeCurrent))
        return FALSE;
    if (SDL_GL_MakeCurrent(dc->window->native, context->gl) != 0)
        return FALSE;
    if (!LayerAttachSurface(context)) {
        SDL_GL_MakeCurrent(dc->window->native, nullptr);
        return FALSE;
    }
    SDL_GL_SetSwapInterval(1);
    gl.current = context;
    gl.currentDC = dc;
    return TRUE;
}

// Deletes the context, making no context current first when it was current; the first one of a normal window to go
// finds out once whether the driver can make the fullscreen picture, for a switch to fullscreen that may follow.
BOOL WINAPI wglDeleteContext(HGLRC context)
{
    SeamRecordRelease("wglDeleteContext");
    if (!context || SeamShouldFail(kSeamWglDeleteContext))
        return FALSE;
    LayerCheckSurfaceFormats(context);
    if (gl.current == context) {
        SDL_GL_MakeCurrent(context->window->native, nullptr);
        gl.current = nullptr;
        gl.currentDC = nullptr;
    }
    SDL_GL_DeleteContext(context->gl);
    delete context;
    return TRUE;
}

// The context made current by wglMakeCurrent, or null.
HGLRC WINAPI wglGetCurrentContext(void) { return gl.current; }

// The device context that the current context was made current with, or null.
HDC WINAPI wglGetCurrentDC(void) { return gl.currentDC; }

// Shows the back buffer (in fullscreen mode the off-screen picture scaled to the screen with black bars, once the
// window covers the screen); while the window is minimised or hidden it waits one refresh interval instead, so that
// an idle demo does not spin.
BOOL WINAPI SwapBuffers(HDC dc)
{
    if (!IsLiveDC(dc) || !dc->window->native)
        return FALSE;
    SeamRunSwapHook();
    HWND window = dc->window;
    if (window->minimised || !window->visible) {
        PaceIdleFrame(LayerRefreshRate(window->native));
        return TRUE;
    }
    HGLRC current = gl.currentDC == dc ? gl.current : nullptr;
    if (LayerPresent(window, current))
        PaceSwap(LayerRefreshRate(window->native));
    return TRUE;
}
