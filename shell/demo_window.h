// demo_window.h -- the display window: class, fullscreen mode, window, device and rendering contexts, viewport.
#pragma once

#include "platform/win32.h"

extern HWND mainWindow;                        // the demo window
extern HDC windowDC;                           // its own device context
extern HGLRC glContext;                        // its OpenGL rendering context
extern HINSTANCE appInstance;                  // the program's module, owner of the window class
extern bool isFullscreen;                      // the fullscreen mode is asked for or in force
extern PIXELFORMATDESCRIPTOR demoPixelFormat;  // the pixel format asked for, kept for the whole run

// Opens the window, display mode and rendering context and sets up the scene; false after reporting a failure.
bool OpenDemoWindow(const char* title, int width, int height, int colorBits, bool wantFullscreen);
// Releases whatever is held: display mode, font lists, rendering context, device context, window, class.
void CloseDemoWindow();
// Fits the viewport and the projection to a client size.
void ResizeViewport(int width, int height);
