// window_proc.cpp -- the demo window's procedure: activity, held keys, the quit request and the viewport size.
#include "shell/window_proc.h"

#include "shell/demo_window.h"

// Turns window messages into state the main loop polls: DemoWindowProc sets the activity flag and
// held keys, passes client sizes to ResizeViewport, and posts the quit message that ends the loop.
bool isActive = true;
bool keyDown[256];

LRESULT CALLBACK DemoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ACTIVATE:
        // The high word is the minimised flag, so a visible window that loses focus keeps drawing.
        isActive = HIWORD(wParam) == 0;
        return 0;
    case WM_SYSCOMMAND:
        if (wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER)
            return 0;
        break;
    case WM_CLOSE:
        PostQuitMessage(0);
        return 0;
    case WM_KEYDOWN:
        if (wParam < 256)
            keyDown[wParam] = true;
        if (wParam == VK_ESCAPE)
            PostQuitMessage(0);
        break;
    case WM_KEYUP:
        if (wParam < 256)
            keyDown[wParam] = false;
        return 0;
    case WM_SIZE:
        ResizeViewport(LOWORD(lParam), HIWORD(lParam));
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
