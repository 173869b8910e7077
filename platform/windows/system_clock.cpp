// system_clock.cpp -- the frame pacing's monotonic clock and its sleep on Windows: the performance counter, and
// Sleep at the system timer's 1 ms steps.
#include "platform/system_clock.h"

#include <windows.h>

static bool finerTimer;  // the system timer has been asked for 1 ms steps, so that a sleep ends near its time

int64_t SystemNow()
{
    LARGE_INTEGER frequency, count;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&count);
    return static_cast<int64_t>(count.QuadPart / frequency.QuadPart * 1000000000 +
                                count.QuadPart % frequency.QuadPart * 1000000000 / frequency.QuadPart);
}

void SystemSleepUntil(int64_t due)
{
    if (!finerTimer) {
        finerTimer = true;
        timeBeginPeriod(1);
    }
    for (int64_t now = SystemNow(); now < due; now = SystemNow())
        Sleep(static_cast<DWORD>((due - now + 999999) / 1000000));
}
