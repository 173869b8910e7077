// win32.h -- the umbrella header: the whole Win32 subset and the music calls that the demo is written against.
#pragma once

#include "platform/win_types.h"
#include "platform/win_window.h"
#include "platform/win_msgbox.h"
#include "platform/win_display.h"
#include "platform/win_file.h"
#include "platform/win_gl.h"
#include "platform/win_font.h"
#include "platform/bassmod.h"

// The program's entry point, called once by the start-up code.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);
