// frame_pacing.cpp -- the wait after a buffer swap that ends the refresh interval where the driver did not wait for
// the display; the same on every system, whose own clock and sleep it uses (system_clock.h).
#include "platform/frame_pacing.h"

#include <cstdint>

#include "platform/seam_checks.h"
#include "platform/system_clock.h"

static struct {
    bool off;          // frames are not paced (the capture tool and the measuring programs)
    int64_t lastSwap;  // when the last swap was due or came back, monotonic nanoseconds; 0: none yet
} pace;

// How soon after the last one a swap counts as not having waited for the display, in refresh intervals.
static const int64_t kEarlyNumerator = 3, kEarlyDenominator = 4;

// The pacing's clock in nanoseconds: the monotonic clock, or a test's.
static int64_t MonotonicNow()
{
    int64_t now = 0;
    return SeamClockNow(&now) ? now : SystemNow();
}

// Sleeps until the pacing's clock reaches `due`.
static void SleepUntil(int64_t due)
{
    if (!SeamClockSleepUntil(due))
        SystemSleepUntil(due);
}

// The length of one refresh interval of a display of refreshRate Hz (0: unknown), in nanoseconds.
static int64_t Interval(int refreshRate) { return 1000000000 / (refreshRate > 0 ? refreshRate : kUnknownRefreshRate); }

// Each wait ends at the last swap's time plus one interval, so waits do not add up to drift; a swap that the driver
// held until the refresh, or one that came late, starts the count again from its own time.
void PaceSwap(int refreshRate)
{
    if (pace.off)
        return;
    const int64_t interval = Interval(refreshRate);
    const int64_t now = MonotonicNow();
    if (pace.lastSwap == 0 || (now - pace.lastSwap) * kEarlyDenominator >= interval * kEarlyNumerator) {
        pace.lastSwap = now;
        return;
    }
    const int64_t due = pace.lastSwap + interval;
    SleepUntil(due);
    pace.lastSwap = due;
}

void LayerPaceFrames(bool paced)
{
    pace.off = !paced;
    pace.lastSwap = 0;
}

void PaceIdleFrame(int refreshRate) { SleepUntil(MonotonicNow() + Interval(refreshRate)); }
