// layer_window.h -- for the tests that open windows through the layer: the demo's display mode, their class, the
// framed 640 x 480 window, the pixel format and current GL context on its device context, window events queued for
// it, and handing out messages.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/win32.h"

const DWORD kFramedStyle = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;  // the demo's windowed mode
const DWORD kFramedExStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;

// The display mode as the demo asks for it: 640 x 480 at 16 bits per pixel (a row may spoil one field of it).
inline DEVMODEA DemoMode()
{
    DEVMODEA mode = {};
    mode.dmSize = sizeof(mode);
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.dmBitsPerPel = 16;
    mode.dmPelsWidth = 640;
    mode.dmPelsHeight = 480;
    return mode;
}

// True when the native window covers the whole of its display, as a fullscreen window does.
inline bool CoversItsScreen(SDL_Window* native)
{
    SDL_Rect screen;
    int index = native ? SDL_GetWindowDisplayIndex(native) : -1;
    if (!native || SDL_GetDisplayBounds(index < 0 ? 0 : index, &screen) != 0)
        return false;
    int width = 0, height = 0;
    SDL_GetWindowSize(native, &width, &height);
    return width >= screen.w && height >= screen.h;
}

// Registers a class of this module's windows, each with its own device context, handled by the procedure; 0 when
// the layer refuses it.
inline ATOM RegisterLayerClass(const char* name, WNDPROC procedure)
{
    WNDCLASSA windowClass = {};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = name;
    return RegisterClassA(&windowClass);
}

// The outer rectangle, at the top left, of a framed window whose client area is 640 x 480.
inline RECT FramedWindowRect()
{
    RECT frame = {0, 0, 640, 480};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, kFramedExStyle);
    return frame;
}

// Creates a framed window of the class with a 640 x 480 client area, as the demo's windowed mode makes its own;
// nullptr when the layer refuses it.
inline HWND CreateFramedWindow(const char* className, const char* title)
{
    const RECT frame = FramedWindowRect();
    return CreateWindowExA(kFramedExStyle, className, title, kFramedStyle, 0, 0, frame.right - frame.left,
                           frame.bottom - frame.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

// Gives the device context the layer's one pixel format, asked for as double-buffered RGBA on the main plane with
// the given bits of colour, depth and stencil.
inline ::testing::AssertionResult SetLayerPixelFormat(HDC dc, BYTE colourBits, BYTE depthBits, BYTE stencilBits)
{
    PIXELFORMATDESCRIPTOR format = {};
    format.nSize = sizeof(format);
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = colourBits;
    format.cDepthBits = depthBits;
    format.cStencilBits = stencilBits;
    format.iLayerType = PFD_MAIN_PLANE;
    const int chosen = ChoosePixelFormat(dc, &format);
    if (chosen != 1)
        return ::testing::AssertionFailure() << "ChoosePixelFormat gave " << chosen << ", not the layer's format 1";
    if (!SetPixelFormat(dc, 1, &format))
        return ::testing::AssertionFailure() << "SetPixelFormat refused format 1";
    return ::testing::AssertionSuccess();
}

// Creates a rendering context on the device context into *context and makes it current. A context that was created
// is left in *context even when making it current is refused, for the caller to delete.
inline ::testing::AssertionResult MakeContextCurrent(HDC dc, HGLRC* context)
{
    *context = wglCreateContext(dc);
    if (!*context)
        return ::testing::AssertionFailure() << "wglCreateContext refused";
    if (!wglMakeCurrent(dc, *context))
        return ::testing::AssertionFailure() << "wglMakeCurrent refused";
    return ::testing::AssertionSuccess();
}

// Queues an SDL window event for the native window of the current context.
inline void PushWindowEvent(Uint8 what)
{
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    event.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_PushEvent(&event);
}

// Hands every waiting message to its window procedure, as the demo's loop does.
inline void DispatchWaiting()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Hands out messages as they come until the condition holds, for up to the given time (a loaded machine may take
// seconds to deliver what the window system sends); true when it held.
template <typename Condition>
bool DispatchUntil(Condition done, std::chrono::milliseconds most = std::chrono::seconds(20))
{
    const auto until = std::chrono::steady_clock::now() + most;
    for (;;) {
        DispatchWaiting();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
