// subset_checks.h -- what the Linux and web layers' Win32 subsets share of their message boxes and display settings:
// the refusal of what the program never asks for, and the start question answered beforehand.
#pragma once

#include "platform/win32.h"

// Refuses a box type the program never passes (buttons other than OK or Yes/No, an unknown icon, other flags), then
// gives the answer of a box that is not shown: the start question answered beforehand (AnswerStartQuestion), or a
// test's scripted answer; false when the viewer is to be asked.
bool BoxAnsweredUnshown(HWND owner, LPCSTR text, LPCSTR caption, UINT type, int* answer);
// Refuses a display mode the program never asks for: only CDS_FULLSCREEN with width, height and 16 bits per pixel
// (a null mode, which gives the mode back, only with no flags).
void RefuseUnknownDisplayMode(const DEVMODEA* mode, DWORD flags);
// DISP_CHANGE_BADMODE for a mode without a size or with a side above 16384, else DISP_CHANGE_SUCCESSFUL.
LONG DisplayModeSizeFits(const DEVMODEA* mode);
