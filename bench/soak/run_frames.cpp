// run_frames.cpp -- runs the demo's entry point for a number of frames, then quits it; notes resident memory.
// Usage: vz-soak-frames RUN_FOLDER FRAMES [yes|no]; prints key=value lines. The memory check runs it too.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/drive.h"
#include "bench/proc_stats.h"
#include "platform/seams.h"
#include "platform/linux/tool_switches.h"
#include "platform/win32.h"

static const long kCycle = 3000;         // frames in one cycle of the scene's schedule
static const long kReportEvery = 30000;  // frames between two memory lines: ten cycles

// One line of memory figures after the given number of frames.
static void Report(long frames)
{
    pid_t self = getpid();
    std::printf("frame=%ld rss_kib=%ld anon_kib=%ld file_kib=%ld shmem_kib=%ld heap_kib=%ld\n", frames,
                ResidentKiB(self), ResidentKindKiB(self, "RssAnon"), ResidentKindKiB(self, "RssFile"),
                ResidentKindKiB(self, "RssShmem"), HeapInUseKiB());
    std::fflush(stdout);
}

int main(int argc, char** argv)
{
    EnterRunFolder(argc > 1 ? argv[1] : nullptr);
    long wanted = argc > 2 ? std::atol(argv[2]) : 200000;
    bool fullscreen = argc > 3 && std::string(argv[3]) == "yes";
    long frames = 0, afterCycle = -1, last = -1, heapAfterCycle = -1, heapLast = -1;
    long lowest = -1, highest = -1;  // resident memory at the ends of the cycles after the first
    double started = 0;
    SeamReset();
    LayerPaceFrames(false);  // as many frames as the machine draws: the soak is about memory, not pace
    SeamScriptBoxAnswers({fullscreen ? IDYES : IDNO});
    SeamSilenceBoxes(true);
    // Memory is compared at the same point of the schedule: the end of a whole cycle.
    SeamSetSwapHook([&] {
        ++frames;
        if (frames == 1)
            started = NowSeconds();
        if (frames % kCycle == 0 || frames == wanted) {
            long resident = ResidentKiB(getpid()), heap = HeapInUseKiB();
            if (frames == kCycle || (frames < kCycle && frames == wanted)) {
                afterCycle = resident;
                heapAfterCycle = heap;
            }
            if (frames % kCycle == 0 || afterCycle < 0) {
                last = resident;
                heapLast = heap;
            }
            if (frames % kCycle == 0 && frames > kCycle) {
                lowest = lowest < 0 || resident < lowest ? resident : lowest;
                highest = resident > highest ? resident : highest;
            }
            if (frames == kCycle || frames % kReportEvery == 0 || frames == wanted)
                Report(frames);
        }
        if (frames == wanted)
            PostQuitMessage(0);
    });
    int status = RunDemoEntry();
    double took = NowSeconds() - started;
    std::printf("frames=%ld\nseconds=%.1f\nfps=%.1f\n", frames, took, frames / took);
    if (afterCycle >= 0 && last >= 0)
        std::printf("rss_after_cycle_kib=%ld\nrss_end_kib=%ld\nrss_growth_kib=%ld\nheap_growth_kib=%ld\n", afterCycle,
                    last, last - afterCycle, heapLast - heapAfterCycle);
    std::printf("cycles_compared=%ld\nrss_lowest_kib=%ld\nrss_highest_kib=%ld\n", frames / kCycle, lowest, highest);
    std::printf("exit=%d\n", status);
    return status;
}
