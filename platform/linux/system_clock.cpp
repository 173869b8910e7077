// system_clock.cpp -- the frame pacing's monotonic clock and its sleep, through POSIX clocks.
#include "platform/system_clock.h"

#include <time.h>

#include <cerrno>

int64_t SystemNow()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void SystemSleepUntil(int64_t due)
{
    timespec until;
    until.tv_sec = static_cast<time_t>(due / 1000000000);
    until.tv_nsec = static_cast<long>(due % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}
