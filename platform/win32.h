// win32.h -- the umbrella header: the Win32 the demo is written against (the real one on Windows, our subset
// elsewhere, declared in subset/) and the music calls.
#pragma once

#ifdef _WIN32
#include <windows.h>
#include <GL/gl.h>
#include <GL/glu.h>
// The buffer swap is ours on Windows too: the driver's, then the wait that ends the refresh interval where the
// driver returned early (platform/windows/swap_buffers.cpp), as the Linux layer's swap does.
BOOL WINAPI PacedSwapBuffers(HDC dc);
#define SwapBuffers PacedSwapBuffers
#else
#include "platform/subset/win_types.h"
#include "platform/subset/win_window.h"
#include "platform/subset/win_msgbox.h"
#include "platform/subset/win_display.h"
#include "platform/subset/win_file.h"
#include "platform/subset/win_gl.h"
#include "platform/subset/win_font.h"
#endif
#include "platform/bassmod.h"

#ifndef _WIN32
// The program's entry point, called once by the start-up code.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);
#endif
