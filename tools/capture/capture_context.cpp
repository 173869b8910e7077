// capture_context.cpp -- opens the capture's hidden window and rendering context through the demo's own Win32 calls.
#include "capture_context.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/win32.h"
#include "scene/caption.h"
#include "shell/demo_window.h"
#include "tools/capture/capture_system.h"
#include "tools/capture/frame_pixels.h"

static const char kClassName[] = "VornazavaCapture";  // the hidden window's class
static const int kColorBits = 16;                     // the colour depth the demo asks for at every opening
// Alpha bits asked for beside the demo's colour: with them the back buffer keeps its pixels as the read takes them
// (blue, green, red and alpha bytes), so reading a frame is a plain copy and not a conversion of every pixel. The
// scene never blends with the alpha already drawn, so the picture is the demo's.
static const int kAlphaBits = 8;

static struct {
    HINSTANCE instance;    // the module that owns the class
    bool classRegistered;  // the window class is registered
    HWND window;           // the hidden window
    HDC dc;                // its device context
    HGLRC context;         // its rendering context
    bool current;          // the context is current
} capture;

// Hands every message of the hidden window to default processing.
static LRESULT CALLBACK CaptureWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// Fills in the reason of a failed step, with what the system says about it where it says anything.
static bool FailContext(const char* step, std::string* reason)
{
    *reason = std::string("no OpenGL context could be made: ") + step + " failed";
    std::string said = CaptureSystemError();
    if (!said.empty())
        *reason += " (" + said + ")";
    CloseCaptureContext();
    return false;
}

bool OpenCaptureContext(int width, int height, std::string* reason)
{
    PrepareCaptureSystem();

    capture.instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass = {};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = CaptureWindowProc;
    windowClass.hInstance = capture.instance;
    windowClass.lpszClassName = kClassName;
    if (!RegisterClassA(&windowClass))
        return FailContext("RegisterClassA", reason);
    capture.classRegistered = true;

    capture.window = CreateWindowExA(0, kClassName, "vornazava-capture", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                     0, 0, width, height, nullptr, nullptr, capture.instance, nullptr);
    if (!capture.window)
        return FailContext("opening a video driver and window (CreateWindowExA)", reason);
    capture.dc = GetDC(capture.window);
    if (!capture.dc)
        return FailContext("GetDC", reason);

    PIXELFORMATDESCRIPTOR format = demoPixelFormat;
    format.cColorBits = kColorBits;
    format.cAlphaBits = kAlphaBits;
    int formatIndex = ChoosePixelFormat(capture.dc, &format);
    if (!formatIndex)
        return FailContext("ChoosePixelFormat", reason);
    if (!SetPixelFormat(capture.dc, formatIndex, &format))
        return FailContext("SetPixelFormat", reason);
    capture.context = wglCreateContext(capture.dc);
    if (!capture.context)
        return FailContext("wglCreateContext", reason);
    if (!wglMakeCurrent(capture.dc, capture.context))
        return FailContext("wglMakeCurrent", reason);
    capture.current = true;
    ResizeViewport(width, height);
    return true;
}

void CloseCaptureContext()
{
    if (capture.current) {
        DeleteTextFont();
        wglMakeCurrent(nullptr, nullptr);
        capture.current = false;
    }
    if (capture.context) {
        wglDeleteContext(capture.context);
        capture.context = nullptr;
    }
    if (capture.dc) {
        ReleaseDC(capture.window, capture.dc);
        capture.dc = nullptr;
    }
    if (capture.window) {
        DestroyWindow(capture.window);
        capture.window = nullptr;
    }
    if (capture.classRegistered) {
        UnregisterClassA(kClassName, capture.instance);
        capture.classRegistered = false;
    }
}

void ReadCapturePixels(int width, int height, unsigned char* read)
{
    GLint drawBuffer = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    glReadBuffer(static_cast<GLenum>(drawBuffer));
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, read);
}

void ReadCaptureFrame(int width, int height, unsigned char* rgb)
{
    static std::vector<unsigned char> read;
    read.resize(ReadFrameBytes(width, height));
    ReadCapturePixels(width, height, read.data());
    ReadPixelsToRgbRows(read.data(), width, height, rgb);
}
