// system_clock.h -- the monotonic clock and the sleep on it that the frame pacing uses, each system's own.
#pragma once

#include <cstdint>

// The monotonic clock in nanoseconds.
int64_t SystemNow();
// Sleeps until the monotonic clock reaches `due`.
void SystemSleepUntil(int64_t due);
