// windows_error.h -- Windows' own words for a failed call's error code (the Windows build of the capture only).
#pragma once

#include <windows.h>

#include <string>

// The system's message for the error code, without its closing full stop, or "error N" when it has none.
std::string WindowsErrorText(DWORD code);
