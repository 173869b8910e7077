// message_probe.cpp -- a page whose window procedure writes each message it gets to the console
// ("message 0x0006 wParam 0x00010000 lParam 0x0"), under a loop like WinMain's: peek, dispatch, swap, until a
// close request.
#include <cstdio>

#include "platform/win32.h"
#include "probe_window.h"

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
    HWND window = OpenProbeWindow(ProbeWindowProc);
    if (!window)
        return 1;
    HDC dc = wglGetCurrentDC();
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
