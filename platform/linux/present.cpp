// present.cpp -- the fullscreen picture: the mode held, the off-screen surface that a fullscreen window's context
// draws into, the wait for the window to cover the screen, and the picture scaled onto the screen at each swap.
//
// LIMITATIONS: the monitor's mode is never switched. A window made while the mode is held draws into an off-screen
// surface of the mode's size (5-6-5 colour where the driver offers it, packed 24/8 depth and stencil) that the buffer
// swap draws onto the screen as one textured quad, scaled with black bars, once the window covers the screen (or has
// waited two seconds for it). Whether the driver can make that surface is told by its formats, tried once on a small
// surface, and by its size limits: a driver that has the formats and the sizes but not the memory fails the opening
// when the window's context is made current, not the mode.
#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>

#include "platform/linux/layer.h"
#include "platform/seam_checks.h"

// The calls of this file whose failure a test may ask for.
static const SeamCall kSeamGlCheckFramebufferStatus = SeamDeclareCall("glCheckFramebufferStatus");

static struct {
    bool modeHeld;        // ChangeDisplaySettingsA holds the fullscreen mode
    int modeWidth;        // its width in pixels
    int modeHeight;       // its height in pixels
    int madeWidth;        // the largest surface the driver is known to make (one it made, or its size limits once a
    int madeHeight;       // surface of the picture's formats was made): a mode no larger needs no check of its own
    bool formatsChecked;  // a window's fresh context has tried the picture's formats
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
} present;

// How long a fullscreen window's frames are held back while it does not yet cover the screen, in milliseconds: a
// window manager that has not acted by then has refused, and the picture is shown in the window as it is.
static const Uint32 kCoverWait = 2000;

// Loads the framebuffer-object entry points of the current context; false when its driver has no framebuffer
// objects (the entry points may still be there, so the version or extension is asked first).
static bool LoadFramebufferCalls()
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    bool core = version && version[0] >= '3' && version[0] <= '9' && version[1] == '.';
    if (!core && !SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object"))
        return false;
    present.genFramebuffers = reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(SDL_GL_GetProcAddress("glGenFramebuffers"));
    present.deleteFramebuffers = reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(
        SDL_GL_GetProcAddress("glDeleteFramebuffers"));
    present.bindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(SDL_GL_GetProcAddress("glBindFramebuffer"));
    present.genRenderbuffers = reinterpret_cast<PFNGLGENRENDERBUFFERSPROC>(SDL_GL_GetProcAddress("glGenRenderbuffers"));
    present.deleteRenderbuffers = reinterpret_cast<PFNGLDELETERENDERBUFFERSPROC>(
        SDL_GL_GetProcAddress("glDeleteRenderbuffers"));
    present.bindRenderbuffer = reinterpret_cast<PFNGLBINDRENDERBUFFERPROC>(SDL_GL_GetProcAddress("glBindRenderbuffer"));
    present.renderbufferStorage = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEPROC>(
        SDL_GL_GetProcAddress("glRenderbufferStorage"));
    present.framebufferRenderbuffer = reinterpret_cast<PFNGLFRAMEBUFFERRENDERBUFFERPROC>(
        SDL_GL_GetProcAddress("glFramebufferRenderbuffer"));
    present.framebufferTexture2D = reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DPROC>(
        SDL_GL_GetProcAddress("glFramebufferTexture2D"));
    present.checkFramebufferStatus = reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(
        SDL_GL_GetProcAddress("glCheckFramebufferStatus"));
    return present.genFramebuffers && present.deleteFramebuffers && present.bindFramebuffer &&
           present.genRenderbuffers && present.deleteRenderbuffers && present.bindRenderbuffer &&
           present.renderbufferStorage && present.framebufferRenderbuffer && present.framebufferTexture2D &&
           present.checkFramebufferStatus;
}

// Gives back the off-screen surface of a context, which must be current.
static void DeleteSurface(HGLRC context)
{
    if (!context->surface)
        return;
    present.bindFramebuffer(GL_FRAMEBUFFER, 0);
    present.deleteFramebuffers(1, &context->surface);
    glDeleteTextures(1, &context->surfaceColor);
    present.deleteRenderbuffers(1, &context->surfaceDepth);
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
        present.genFramebuffers(1, &context->surface);
        present.bindFramebuffer(GL_FRAMEBUFFER, context->surface);
        glGenTextures(1, &context->surfaceColor);
        glBindTexture(GL_TEXTURE_2D, context->surfaceColor);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, colour.internal, width, height, 0, GL_RGB, colour.type, nullptr);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
        present.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, context->surfaceColor, 0);
        present.genRenderbuffers(1, &context->surfaceDepth);
        present.bindRenderbuffer(GL_RENDERBUFFER, context->surfaceDepth);
        present.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        present.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                        context->surfaceDepth);
        present.bindRenderbuffer(GL_RENDERBUFFER, 0);
        bool complete = present.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE &&
                        !SeamShouldFail(kSeamGlCheckFramebufferStatus);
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

// The largest surface that the current context's driver takes: its limits on a texture's, a renderbuffer's and a
// viewport's sides.
static void ReadSurfaceLimits(int* width, int* height)
{
    GLint texture = 0, renderbuffer = 0, viewport[2] = {};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    *width = std::min({texture, renderbuffer, viewport[0]});
    *height = std::min({texture, renderbuffer, viewport[1]});
}

// In the current context: tries the picture's formats on a small surface (the formats are what a driver may refuse)
// and, when it is made, takes the driver's size limits as the largest surface it makes.
static void LearnSurfaceSizes()
{
    const int kTrySide = 16;
    HGLRC__ check = {};
    if (!MakeSurface(&check, kTrySide, kTrySide))
        return;
    DeleteSurface(&check);
    int width = 0, height = 0;
    ReadSurfaceLimits(&width, &height);
    present.madeWidth = std::max(present.madeWidth, width);
    present.madeHeight = std::max(present.madeHeight, height);
}

// True when the driver is known to make the off-screen surface of a mode of this size.
static bool KnownToBeMade(int width, int height) { return width <= present.madeWidth && height <= present.madeHeight; }

// True when the driver can make the off-screen surface of a mode of this size: tried in a hidden window and context
// of its own unless it is known already (the context current on entry is current again on return).
static bool SurfaceCanBeMade(int width, int height)
{
    if (KnownToBeMade(width, height))
        return true;
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_Window* native = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext made = native ? SDL_GL_CreateContext(native) : nullptr;
    if (made && SDL_GL_MakeCurrent(native, made) == 0)
        LearnSurfaceSizes();
    if (made)
        SDL_GL_DeleteContext(made);
    if (native)
        SDL_DestroyWindow(native);
    SDL_GL_MakeCurrent(previousWindow, previous);
    return KnownToBeMade(width, height);
}

void LayerCheckSurfaceFormats(HGLRC context)
{
    HWND window = context->window;
    if (present.formatsChecked || present.madeWidth > 0 || !LayerIsLiveWindow(window) || window->fullscreen ||
        !window->native)
        return;
    present.formatsChecked = true;
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    if (SDL_GL_MakeCurrent(window->native, context->gl) == 0)
        LearnSurfaceSizes();
    SDL_GL_MakeCurrent(previousWindow, previous);
}

bool LayerHoldFullscreenMode(int width, int height)
{
    if (!SurfaceCanBeMade(width, height))
        return false;
    present.modeHeld = true;
    present.modeWidth = width;
    present.modeHeight = height;
    return true;
}

void LayerGiveBackFullscreenMode()
{
    present.modeHeld = false;
    for (HWND window : LayerWindows())
        if (window->fullscreen) {
            LayerLeaveFullscreen(window);
            window->fullscreen = false;
        }
}

bool LayerFullscreenMode(int* width, int* height)
{
    if (present.modeHeld) {
        *width = present.modeWidth;
        *height = present.modeHeight;
    }
    return present.modeHeld;
}

bool LayerAttachSurface(HGLRC context)
{
    HWND window = context->window;
    if (!window->fullscreen || !present.modeHeld)
        return true;
    // The driver's drawable keeps the size that the window has now until the first frame is shown on it.
    LayerNativeSize(window, &window->boundWidth, &window->boundHeight);
    return context->surface || MakeSurface(context, present.modeWidth, present.modeHeight);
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
    present.bindFramebuffer(GL_FRAMEBUFFER, 0);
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
    present.bindFramebuffer(GL_FRAMEBUFFER, context->surface);
    glPopAttrib();
}

// True once a fullscreen window may show its frames: when it covers its screen, or when it has waited for that
// long enough. Then, once, its GL drawable is made to take the window's size now if that changed since the context
// was bound, before a frame is drawn onto it.
static bool StartCovering(HWND window, HGLRC context)
{
    if (!LayerNativeCoversScreen(window) && SDL_GetTicks() - window->shownAt < kCoverWait)
        return false;
    window->covering = true;
    int width = 0, height = 0;
    LayerNativeSize(window, &width, &height);
    if (width != window->boundWidth || height != window->boundHeight)
        LayerRefreshDrawable(window, context->gl);
    return true;
}

// Draws the picture's quad where nobody sees it, so that the driver makes what it draws with (llvmpipe compiles a
// shader for each context) now and not when the first frame is shown. A few pixels of it are enough for that: the
// quad's state is the whole quad's, and the screen's worth of pixels is left to the frame that is shown.
static void WarmPicture(HGLRC context, int width, int height)
{
    const int kWarmSide = 8;
    DrawPicture(context, nullptr, kWarmSide, kWarmSide, width, height);
}

// A fullscreen frame drawn before its window covers the screen waits for the cover, up to one refresh interval;
// true when the window covers it (or has waited long enough) by then, and the frame may be shown. The first wait
// begins by warming the picture up, while the window manager acts.
static bool WaitForCovering(HWND window, HGLRC context, int width, int height)
{
    if (StartCovering(window, context))
        return true;
    if (!context->pictureDrawn)
        WarmPicture(context, width, height);
    const Uint64 start = SDL_GetPerformanceCounter();
    const Uint64 interval = SDL_GetPerformanceFrequency() / LayerRefreshRate(window->native);
    while (!StartCovering(window, context)) {
        if (SDL_GetPerformanceCounter() - start >= interval)
            return false;
        SDL_Delay(1);
    }
    return true;
}
void LayerWarmPicture(HWND window)
{
    HGLRC context = wglGetCurrentContext();
    if (!context || context->window != window || !context->surface || context->pictureDrawn || !present.modeHeld)
        return;
    WarmPicture(context, present.modeWidth, present.modeHeight);
    glFinish();
}

bool LayerPresent(HWND window, HGLRC current)
{
    if (!current || !current->surface || !present.modeHeld) {
        SDL_GL_SwapWindow(window->native);
        return true;
    }
    if (!window->covering && !WaitForCovering(window, current, present.modeWidth, present.modeHeight))
        return false;
    int screenWidth = 0, screenHeight = 0;
    LayerNativeSize(window, &screenWidth, &screenHeight);
    DrawPicture(current, window->native, screenWidth, screenHeight, present.modeWidth, present.modeHeight);
    return true;
}
