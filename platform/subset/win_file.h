// win_file.h -- file names of the Win32 subset.
#pragma once

#include "platform/subset/win_types.h"

#define MAX_PATH 260

DWORD WINAPI GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart);
