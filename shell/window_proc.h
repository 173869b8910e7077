// window_proc.h -- the demo window's procedure and the key and activity state it keeps for the main loop.
#pragma once

#include "platform/win32.h"

extern bool isActive;      // the window is not minimised: frames are drawn only while it is set
extern bool keyDown[256];  // one flag per virtual-key code, true from key-down to key-up

// Handles the messages of the demo window.
LRESULT CALLBACK DemoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
