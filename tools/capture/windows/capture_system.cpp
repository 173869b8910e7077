// capture_system.cpp -- the capture on Windows: Ctrl+C and termination caught, the thread's last error in Windows'
// own words.
#include "tools/capture/capture_system.h"

#include <windows.h>

#include <csignal>

#include "windows_error.h"

void CatchStopSignals(void (*stop)(int))
{
    signal(SIGINT, stop);  // Ctrl+C in the console
    signal(SIGTERM, stop);
}

void PrepareCaptureSystem() { SetLastError(0); }

std::string CaptureSystemError()
{
    DWORD code = GetLastError();
    return code ? WindowsErrorText(code) : "";
}
