// glcontext.cpp -- device contexts, pixel formats, OpenGL rendering contexts and the buffer swap, over SDL's GL.
//
// LIMITATIONS: one pixel format (index 1) that maps the record onto SDL's GL attributes; contexts are compatibility
// contexts; a window made in fullscreen mode draws into an off-screen surface of the mode's size (5-6-5 colour where
// the driver offers it, packed 24/8 depth and stencil) that the buffer swap draws onto the screen as one textured
// quad, scaled with black bars, once the window covers the screen (or has waited two seconds for it).
// The buffer swap paces the frames to the display's refresh where the driver does not wait for it.
#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdint>

#include "platform/frame_pacing.h"
#include "platform/linux/layer.h"
#include "platform/seams.h"

static struct {
    HGLRC current;  // the context current on this thread
    HDC currentDC;  // the device context it was made current with
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer;
    PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus;
} gl;

// How long a fullscreen window's frames are held back while it does not yet cover the screen, in milliseconds: a
// window manager that has not acted by then has refused, and the picture is shown in the window as it is.
static const Uint32 kCoverWait = 2000;

// True when the device context belongs to a live window.
static bool IsLiveDC(HDC dc) { return dc && LayerIsLiveWindow(dc->window) && dc->window->dc == dc; }

// Gives the window's own device context, made on the first call (every window here is CS_OWNDC).
HDC WINAPI GetDC(HWND window)
{
    if (!window)
        LayerRefuse("GetDC", "screen device context");
    if (!LayerIsLiveWindow(window) || SeamShouldFail("GetDC"))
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
    if (SeamShouldFail("ReleaseDC") || !LayerIsLiveWindow(window) || !IsLiveDC(dc) || dc->window != window)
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
        LayerRefuse("ChoosePixelFormat", "pixel format field");
    if (!IsLiveDC(dc) || SeamShouldFail("ChoosePixelFormat"))
        return 0;
    return 1;
}

// Makes the native window with the GL visual that the record asks for (its depth, falling back to 24 bits).
BOOL WINAPI SetPixelFormat(HDC dc, int formatIndex, const PIXELFORMATDESCRIPTOR* format)
{
    if (formatIndex != 1 || !format)
        LayerRefuse("SetPixelFormat", "format index");
    if (!IsLiveDC(dc) || dc->pixelFormatSet || SeamShouldFail("SetPixelFormat"))
        return FALSE;
    if (!dc->window->native && !LayerMakeNativeWindow(dc->window, format, LayerShowsProgramIcon(dc->window)))
        return FALSE;
    dc->pixelFormatSet = true;
    return TRUE;
}

// Makes a compatibility context on the window's native window, leaving the current context as it was.
HGLRC WINAPI wglCreateContext(HDC dc)
{
    if (!IsLiveDC(dc) || !dc->pixelFormatSet || SeamShouldFail("wglCreateContext"))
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

// Loads the framebuffer-object entry points of the current context; false when its driver has no framebuffer
// objects (the entry points may still be there, so the version or extension is asked first).
static bool LoadFramebufferCalls()
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    bool core = version && version[0] >= '3' && version[0] <= '9' && version[1] == '.';
    if (!core && !SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object"))
        return false;
    gl.genFramebuffers = reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(SDL_GL_GetProcAddress("glGenFramebuffers"));
    gl.deleteFramebuffers = reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(
        SDL_GL_GetProcAddress("glDeleteFramebuffers"));
    gl.bindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(SDL_GL_GetProcAddress("glBindFramebuffer"));
    gl.genRenderbuffers = reinterpret_cast<PFNGLGENRENDERBUFFERSPROC>(SDL_GL_GetProcAddress("glGenRenderbuffers"));
    gl.deleteRenderbuffers = reinterpret_cast<PFNGLDELETERENDERBUFFERSPROC>(
        SDL_GL_GetProcAddress("glDeleteRenderbuffers"));
    gl.bindRenderbuffer = reinterpret_cast<PFNGLBINDRENDERBUFFERPROC>(SDL_GL_GetProcAddress("glBindRenderbuffer"));
    gl.renderbufferStorage = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEPROC>(
        SDL_GL_GetProcAddress("glRenderbufferStorage"));
    gl.framebufferRenderbuffer = reinterpret_cast<PFNGLFRAMEBUFFERRENDERBUFFERPROC>(
        SDL_GL_GetProcAddress("glFramebufferRenderbuffer"));
    gl.framebufferTexture2D = reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DPROC>(
        SDL_GL_GetProcAddress("glFramebufferTexture2D"));
    gl.checkFramebufferStatus = reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(
        SDL_GL_GetProcAddress("glCheckFramebufferStatus"));
    return gl.genFramebuffers && gl.deleteFramebuffers && gl.bindFramebuffer && gl.genRenderbuffers &&
           gl.deleteRenderbuffers && gl.bindRenderbuffer && gl.renderbufferStorage && gl.framebufferRenderbuffer &&
           gl.framebufferTexture2D && gl.checkFramebufferStatus;
}

// Gives back the off-screen surface of a context, which must be current.
static void DeleteSurface(HGLRC context)
{
    if (!context->surface)
        return;
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.deleteFramebuffers(1, &context->surface);
    glDeleteTextures(1, &context->surfaceColor);
    gl.deleteRenderbuffers(1, &context->surfaceDepth);
    context->surface = context->surfaceColor = context->surfaceDepth = 0;
}

// Makes the off-screen surface of the fullscreen mode in the current context, 5-6-5 colour where it is offered. Its
// colour is a texture, which the buffer swap draws onto the screen as one quad.
static bool MakeSurface(HGLRC context, int width, int height)
{
    if (!LoadFramebufferCalls())
        return false;
    struct ColourFormat {
        GLint internal;
        GLenum type;
    };
    const ColourFormat colourFormats[] = {{GL_RGB565, GL_UNSIGNED_SHORT_5_6_5}, {GL_RGB8, GL_UNSIGNED_BYTE}};
    GLint boundTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
    for (const ColourFormat& colour : colourFormats) {
        gl.genFramebuffers(1, &context->surface);
        gl.bindFramebuffer(GL_FRAMEBUFFER, context->surface);
        glGenTextures(1, &context->surfaceColor);
        glBindTexture(GL_TEXTURE_2D, context->surfaceColor);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, colour.internal, width, height, 0, GL_RGB, colour.type, nullptr);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
        gl.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, context->surfaceColor, 0);
        gl.genRenderbuffers(1, &context->surfaceDepth);
        gl.bindRenderbuffer(GL_RENDERBUFFER, context->surfaceDepth);
        gl.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, context->surfaceDepth);
        gl.bindRenderbuffer(GL_RENDERBUFFER, 0);
        bool complete = gl.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE &&
                        !SeamShouldFail("glCheckFramebufferStatus");
        while (glGetError() != GL_NO_ERROR) {
        }
        if (complete) {
            glDrawBuffer(GL_COLOR_ATTACHMENT0);
            glReadBuffer(GL_COLOR_ATTACHMENT0);
            return true;
        }
        DeleteSurface(context);
    }
    return false;
}

bool LayerSurfaceCanBeMade(int width, int height)
{
    // A size the driver made a surface of once, it makes again: the probe (a hidden window and a context of its own)
    // runs once for it, not at every switch to fullscreen.
    static int madeWidth = 0, madeHeight = 0;
    if (width == madeWidth && height == madeHeight)
        return true;
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_Window* native = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext made = native ? SDL_GL_CreateContext(native) : nullptr;
    HGLRC__ probe = {};
    bool surfaceMade = made && SDL_GL_MakeCurrent(native, made) == 0 && MakeSurface(&probe, width, height);
    if (surfaceMade)
        DeleteSurface(&probe);
    if (made)
        SDL_GL_DeleteContext(made);
    if (native)
        SDL_DestroyWindow(native);
    SDL_GL_MakeCurrent(previousWindow, previous);
    if (surfaceMade) {
        madeWidth = width;
        madeHeight = height;
    }
    return surfaceMade;
}

// Makes the context current with vertical sync; in fullscreen mode it first makes the off-screen surface of the
// mode's size that the picture is drawn into. Two nulls make no context current.
BOOL WINAPI wglMakeCurrent(HDC dc, HGLRC context)
{
    if (!dc && !context) {
        SeamRecordRelease("wglMakeCurrent(NULL)");
        if (SeamShouldFail("wglMakeCurrent(NULL)"))
            return FALSE;
        if (gl.current)
            SDL_GL_MakeCurrent(gl.current->window->native, nullptr);
        gl.current = nullptr;
        gl.currentDC = nullptr;
        return TRUE;
    }
    if (!dc || !context)
        LayerRefuse("wglMakeCurrent", "half-empty arguments");
    if (!IsLiveDC(dc) || dc->window != context->window || SeamShouldFail("wglMakeCurrent"))
        return FALSE;
    if (SDL_GL_MakeCurrent(dc->window->native, context->gl) != 0)
        return FALSE;
    int width = 0, height = 0;
    if (dc->window->fullscreen && !context->surface && LayerFullscreenMode(&width, &height) &&
        !MakeSurface(context, width, height)) {
        SDL_GL_MakeCurrent(dc->window->native, nullptr);
        return FALSE;
    }
    SDL_GL_SetSwapInterval(1);
    gl.current = context;
    gl.currentDC = dc;
    return TRUE;
}

// Deletes the context, making no context current first when it was current.
BOOL WINAPI wglDeleteContext(HGLRC context)
{
    SeamRecordRelease("wglDeleteContext");
    if (!context || SeamShouldFail("wglDeleteContext"))
        return FALSE;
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

// The refresh rate of the window's display in Hz, 60 when SDL does not know it.
static int RefreshRate(SDL_Window* native)
{
    SDL_DisplayMode mode;
    int index = native ? SDL_GetWindowDisplayIndex(native) : 0;
    if (SDL_GetCurrentDisplayMode(index < 0 ? 0 : index, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return kUnknownRefreshRate;
}

// The matrices that drawing the picture's quad sets, and the queries that read them.
static const GLenum kMatrixModes[3] = {GL_TEXTURE, GL_PROJECTION, GL_MODELVIEW};
static const GLenum kMatrixQueries[3] = {GL_TEXTURE_MATRIX, GL_PROJECTION_MATRIX, GL_MODELVIEW_MATRIX};

// Sets every server state that could change how a textured quad comes out back to what the quad needs.
static void ResetStateForQuad()
{
    const GLenum capabilities[] = {
        GL_ALPHA_TEST,    GL_BLEND,       GL_COLOR_LOGIC_OP,   GL_COLOR_MATERIAL,  GL_CULL_FACE,     GL_DEPTH_TEST,
        GL_DITHER,        GL_FOG,         GL_LIGHTING,         GL_POLYGON_STIPPLE, GL_SCISSOR_TEST,  GL_STENCIL_TEST,
        GL_TEXTURE_1D,    GL_TEXTURE_3D,  GL_TEXTURE_CUBE_MAP, GL_TEXTURE_GEN_S,   GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R,
        GL_TEXTURE_GEN_Q, GL_COLOR_SUM,   GL_CLIP_PLANE0,      GL_CLIP_PLANE1,     GL_CLIP_PLANE2,   GL_CLIP_PLANE3,
        GL_CLIP_PLANE4,   GL_CLIP_PLANE5, GL_MULTISAMPLE};
    for (GLenum capability : capabilities)
        glDisable(capability);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    for (GLenum matrix : kMatrixModes) {
        glMatrixMode(matrix);
        glLoadIdentity();
    }
}

// Scales the off-screen picture onto the window's drawable (of the given size) with its shape kept and black bars
// around it, drawn as one textured quad, and shows it on the native window (or, with none, leaves it unseen in the
// back buffer). The program's GL state is as it was afterwards: its attributes through the attribute stack, its
// matrices read and loaded back, its framebuffer bound again.
static void DrawPicture(HGLRC context, SDL_Window* shownOn, int screenWidth, int screenHeight, int width, int height)
{
    int shownWidth = screenWidth, shownHeight = screenWidth * height / width;
    if (shownHeight > screenHeight) {
        shownHeight = screenHeight;
        shownWidth = screenHeight * width / height;
    }
    int left = (screenWidth - shownWidth) / 2, bottom = (screenHeight - shownHeight) / 2;

    GLfloat kept[3][16];
    for (int i = 0; i < 3; ++i)
        glGetFloatv(kMatrixQueries[i], kept[i]);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    ResetStateForQuad();
    glViewport(0, 0, screenWidth, screenHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(left, bottom, shownWidth, shownHeight);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, context->surfaceColor);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    if (shownOn)
        SDL_GL_SwapWindow(shownOn);
    context->pictureDrawn = true;
    for (int i = 0; i < 3; ++i) {
        glMatrixMode(kMatrixModes[i]);
        glLoadMatrixf(kept[i]);
    }
    gl.bindFramebuffer(GL_FRAMEBUFFER, context->surface);
    glPopAttrib();
}

// True once a fullscreen window may show its frames: when it covers its screen, or when it has waited for that
// long enough. Then, once, its GL drawable is made to take the window's size now, before a frame is drawn onto it.
static bool StartCovering(HWND window, HGLRC context)
{
    if (!LayerNativeCoversScreen(window) && SDL_GetTicks() - window->shownAt < kCoverWait)
        return false;
    window->covering = true;
    LayerRefreshDrawable(window, context->gl);
    return true;
}

// A fullscreen frame drawn before its window covers the screen waits for the cover, up to one refresh interval;
// true when the window covers it (or has waited long enough) by then, and the frame may be shown. The first wait
// begins by drawing the picture's quad where nobody sees it, so that the driver makes what it draws with (llvmpipe
// compiles a shader for each context) while the window manager acts, not when the first frame is shown.
static bool WaitForCovering(HWND window, HGLRC context, int width, int height)
{
    if (StartCovering(window, context))
        return true;
    if (!context->pictureDrawn)
        DrawPicture(context, nullptr, width, height, width, height);
    const Uint64 start = SDL_GetPerformanceCounter();
    const Uint64 interval = SDL_GetPerformanceFrequency() / RefreshRate(window->native);
    while (!StartCovering(window, context)) {
        if (SDL_GetPerformanceCounter() - start >= interval)
            return false;
        SDL_Delay(1);
    }
    return true;
}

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
        PaceIdleFrame(RefreshRate(window->native));
        return TRUE;
    }
    int width = 0, height = 0;
    if (gl.current && gl.currentDC == dc && gl.current->surface && LayerFullscreenMode(&width, &height)) {
        if (!window->covering && !WaitForCovering(window, gl.current, width, height))
            return TRUE;
        int screenWidth = 0, screenHeight = 0;
        LayerNativeSize(window, &screenWidth, &screenHeight);
        DrawPicture(gl.current, window->native, screenWidth, screenHeight, width, height);
    } else
        SDL_GL_SwapWindow(window->native);
    PaceSwap(RefreshRate(window->native));
    return TRUE;
}
