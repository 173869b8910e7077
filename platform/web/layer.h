// layer.h -- what the files of the web's Win32 subset share: the window and its queue, the frame parameter, the
// browser's yields.
#pragma once

#include "platform/win32.h"

// The one window of the page: the canvas, with the class's procedure.
struct HWND__ {
    WNDPROC procedure;
    int clientWidth, clientHeight;
    bool active;   // it has had its activation
    bool focused;  // it has the keyboard focus
    bool hidden;   // the page is hidden: the window counts as minimised
};

// The one device context of the window (the class's own DC).
struct HDC__ {
    HWND window;
    bool pixelFormatSet;
    PIXELFORMATDESCRIPTOR format;
};

// The page's selector of the canvas that the window is.
extern const char kCanvasSelector[];

// The window that exists, or null.
HWND LayerWindow();
// Calls the window's procedure with one message, as the system does for sent messages.
LRESULT SendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The N of the page's `?frame=N`: draw frames 1 to N unpaced, hold frame N, title it "frame N"; 0 without it.
int LayerFrameTarget();

// Yields to the browser until its next animation frame (or, for a hidden page, its next visibility change).
void LayerWaitForAnimationFrame();
// Yields to the browser for its events, without waiting for a frame.
void LayerYieldToBrowser();
// Yields to the browser for good: the program stays where it is, its last frame on the canvas.
void LayerHoldForever();
