// capture_context.cpp -- opens the capture's hidden window and rendering context through the demo's own Win32 calls.
#include "capture_context.h"

#include <GL/gl.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/win32.h"
#include "scene/caption.h"
#include "shell/demo_window.h"
#include "tools/capture/capture_system.h"

static const char kClassName[] = "VornazavaCapture";  // the hidden window's class
static const int kColorBits = 16;                     // the colour depth the demo asks for at every opening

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

void ReadCaptureFrame(int width, int height, unsigned char* rgb)
{
    size_t rowBytes = static_cast<size_t>(width) * 3;
    static std::vector<unsigned char> bottomUp;
    bottomUp.resize(rowBytes * static_cast<size_t>(height));
    GLint drawBuffer = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    glReadBuffer(static_cast<GLenum>(drawBuffer));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    for (int row = 0; row < height; ++row)
        std::memcpy(rgb + rowBytes * static_cast<size_t>(row),
                    bottomUp.data() + rowBytes * static_cast<size_t>(height - 1 - row), rowBytes);
}
