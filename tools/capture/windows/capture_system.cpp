// capture_system.cpp -- the capture's context on Windows: the thread's last error, in Windows' own words.
#include "tools/capture/capture_system.h"

#include <windows.h>

#include "windows_error.h"

void PrepareCaptureSystem() { SetLastError(0); }

std::string CaptureSystemError()
{
    DWORD code = GetLastError();
    return code ? WindowsErrorText(code) : "";
}
