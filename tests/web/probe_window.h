// probe_window.h -- what the web tests' probe pages share: their 64 x 64 window with a current rendering context,
// opened through the web's Win32 subset as the demo opens its own.
#pragma once

#include "platform/win32.h"

// Opens the window of class "Probe" with the procedure and makes a context current on it; null when a step fails.
inline HWND OpenProbeWindow(WNDPROC procedure)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.lpszClassName = "Probe";
    if (!RegisterClassA(&windowClass))
        return nullptr;
    HWND window = CreateWindowExA(0, "Probe", "probe", 0, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
    HDC dc = window ? GetDC(window) : nullptr;
    PIXELFORMATDESCRIPTOR format = {};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.cColorBits = 16;
    format.cDepthBits = 16;
    format.cStencilBits = 1;
    if (!dc || ChoosePixelFormat(dc, &format) != 1 || !SetPixelFormat(dc, 1, &format))
        return nullptr;
    HGLRC context = wglCreateContext(dc);
    return context && wglMakeCurrent(dc, context) ? window : nullptr;
}
