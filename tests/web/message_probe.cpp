// message_probe.cpp -- a page whose window procedure writes each message it gets to the console
// ("message 0x0006 wParam 0x00010000 lParam 0x0"), under a loop like WinMain's: peek, dispatch, swap, until a
// close request.
#include <cstdio>

#include "platform/win32.h"

static bool quit = false;  // WM_QUIT came

// Writes the message, then leaves it to default processing; a close request ends the loop.
static LRESULT CALLBACK ProbeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::printf("message 0x%04x wParam 0x%08lx lParam 0x%lx\n", message, static_cast<unsigned long>(wParam),
                static_cast<unsigned long>(lParam));
    if (message == WM_CLOSE) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int main()
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = ProbeWindowProc;
    windowClass.lpszClassName = "Probe";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, "Probe", "probe", 0, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
    HDC dc = GetDC(window);
    PIXELFORMATDESCRIPTOR format = {};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.cColorBits = 16;
    format.cDepthBits = 16;
    if (!dc || ChoosePixelFormat(dc, &format) != 1 || !SetPixelFormat(dc, 1, &format))
        return 1;
    HGLRC context = wglCreateContext(dc);
    if (!context || !wglMakeCurrent(dc, context))
        return 1;
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    SetFocus(window);
    std::printf("probe: ready\n");
    std::fflush(stdout);
    MSG message;
    while (!quit) {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT)
                quit = true;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        SwapBuffers(dc);
    }
    std::printf("probe: quit\n");
    std::fflush(stdout);
    return 0;
}
