// glcontext.cpp -- device contexts, pixel formats, rendering contexts over the canvas's WebGL 2 context, and the
// buffer swap that ends a frame by yielding to the browser until its next animation frame.
//
// LIMITATIONS: one device context (the window's own) and one rendering context at a time; the pixel format is the
// canvas's: no alpha (the page shows it opaque), 24-bit depth, 8-bit stencil where a stencil is asked for, no
// multisampling; the colour depth asked for is taken as the browser's.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>

#include "platform/refusal.h"
#include "platform/web/gl_subset.h"
#include "platform/web/layer.h"

// A rendering context of the program: the subset's state on the canvas's WebGL context.
struct HGLRC__ {
    HDC dc;
    bool started;  // the subset has made its state for it
};

static struct {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE webgl;  // the canvas's WebGL context, made once and kept for the page
    HGLRC context;                          // the rendering context that exists, or null
    HGLRC current;                          // the current one, or null
    HDC currentDC;                          // the device context it is current on
    int framesSwapped;                      // buffer swaps since the page opened
    double lastYield;                       // when the unpaced frames last gave the browser a turn, in ms
} gl;

static const double kUnpacedYieldMs = 100;  // unpaced frames give the browser a turn this often

HDC WINAPI GetDC(HWND window)
{
    if (!window || window != LayerWindow())
        return nullptr;
    return new HDC__{window, false, {}};
}

int WINAPI ReleaseDC(HWND window, HDC dc)
{
    if (!dc || dc->window != window)
        return 0;
    if (gl.currentDC == dc)
        return 0;
    delete dc;
    return 1;
}

int WINAPI ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* format)
{
    if (!format || format->nSize != sizeof(PIXELFORMATDESCRIPTOR) || format->nVersion != 1 ||
        format->dwFlags != (PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER) ||
        format->iPixelType != PFD_TYPE_RGBA || format->iLayerType != PFD_MAIN_PLANE || format->cAlphaBits ||
        format->cAccumBits || format->cAuxBuffers)
        RefuseArgument("ChoosePixelFormat", "pixel format field");
    if (!dc)
        return 0;
    return 1;
}

BOOL WINAPI SetPixelFormat(HDC dc, int formatIndex, const PIXELFORMATDESCRIPTOR* format)
{
    if (formatIndex != 1)
        RefuseArgument("SetPixelFormat", "format index");
    if (!dc || !format || dc->pixelFormatSet)
        return FALSE;
    dc->pixelFormatSet = true;
    dc->format = *format;
    return TRUE;
}

// Makes the canvas's WebGL 2 context once; the drawing buffer is kept after each frame while one frame is held.
static bool MakeWebGLContext(const PIXELFORMATDESCRIPTOR& format)
{
    if (gl.webgl > 0)
        return true;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = format.cDepthBits > 0;
    attributes.stencil = format.cStencilBits > 0;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.preserveDrawingBuffer = LayerFrameTarget() > 0;
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    gl.webgl = emscripten_webgl_create_context(kCanvasSelector, &attributes);
    if (gl.webgl <= 0) {
        std::fprintf(stderr, "vornazava: the browser gave no WebGL 2 context\n");
        return false;
    }
    return true;
}

HGLRC WINAPI wglCreateContext(HDC dc)
{
    if (!dc || !dc->pixelFormatSet || gl.context)
        return nullptr;
    if (!MakeWebGLContext(dc->format))
        return nullptr;
    gl.context = new HGLRC__{dc, false};
    return gl.context;
}

BOOL WINAPI wglMakeCurrent(HDC dc, HGLRC context)
{
    if (!context) {
        gl.current = nullptr;
        gl.currentDC = nullptr;
        glState.live = false;
        return TRUE;
    }
    if (!dc || context != gl.context || !dc->pixelFormatSet)
        return FALSE;
    if (emscripten_webgl_make_context_current(gl.webgl) != EMSCRIPTEN_RESULT_SUCCESS)
        return FALSE;
    gl.current = context;
    gl.currentDC = dc;
    if (!context->started) {
        GlSubsetStart();
        context->started = true;
    }
    glState.live = true;
    return TRUE;
}

BOOL WINAPI wglDeleteContext(HGLRC context)
{
    if (!context || context != gl.context)
        return FALSE;
    if (context->started) {
        glState.live = true;
        GlSubsetStop();
    }
    if (gl.current == context) {
        gl.current = nullptr;
        gl.currentDC = nullptr;
    }
    gl.context = nullptr;
    delete context;
    return TRUE;
}

HGLRC WINAPI wglGetCurrentContext() { return gl.current; }

HDC WINAPI wglGetCurrentDC() { return gl.currentDC; }

// Puts "frame N" into the page's title.
// clang-format off
EM_JS(void, TitleHeldFrame, (int frame), { document.title = "frame " + frame; });
// clang-format on

// Ends a frame: the browser shows it at its next animation frame, which the program waits for. With `?frame=N` the
// frames before N follow each other unpaced (the browser still gets a turn now and then) and frame N is held.
BOOL WINAPI SwapBuffers(HDC dc)
{
    if (!dc || dc != gl.currentDC)
        return FALSE;
    gl.framesSwapped = gl.framesSwapped + 1;
    const int target = LayerFrameTarget();
    if (target == 0) {
        LayerWaitForAnimationFrame();
        return TRUE;
    }
    if (gl.framesSwapped >= target) {
        TitleHeldFrame(target);
        LayerHoldForever();
    }
    const double now = emscripten_get_now();
    if (now - gl.lastYield >= kUnpacedYieldMs) {
        LayerYieldToBrowser();
        gl.lastYield = emscripten_get_now();
    }
    return TRUE;
}
