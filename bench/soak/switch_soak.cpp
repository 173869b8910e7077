// switch_soak.cpp -- presses F1 over and over through the demo's entry point; notes memory, files and X windows.
// Usage: vz-soak-switches RUN_FOLDER SWITCHES; prints key=value lines.
// The first window draws one whole cycle of the scene (every sparkle program and the caption run once), then each
// window draws six frames, so 500 switches later the scene is at the same point of its schedule again and the two
// counts compare like with like (the caption's frames hold several MiB more in the driver than the others).
#include <SDL.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "bench/drive.h"
#include "bench/proc_stats.h"
#include "platform/seams.h"
#include "platform/linux/tool_switches.h"
#include "platform/win32.h"

static const int kWarmUpSwitches = 10;  // switches before the first count is taken
static const int kReportEvery = 100;    // switches between two lines
static const int kCycle = 3000;         // frames in one cycle of the scene's schedule
static const int kFramesPerWindow = 6;  // frames each later window draws: 500 switches make one whole cycle

// Number of X windows on the display, frames of the window manager included.
static int XWindowCount()
{
    FILE* listing = popen("xwininfo -root -tree 2>/dev/null | grep -c '^ *0x'", "r");
    if (!listing)
        return -1;
    int count = -1;
    if (std::fscanf(listing, "%d", &count) != 1)
        count = -1;
    pclose(listing);
    return count;
}

// One line of counts after the given number of switches; the last resident figure is taken after the allocator has
// given its free pages back, which tells memory still in use from pages kept after the caption's frames.
static void Report(const char* prefix, int switches)
{
    int files = OpenFileCount(getpid());
    long resident = ResidentKiB(getpid());
    malloc_trim(0);
    std::printf("%sswitches=%d rss_kib=%ld heap_kib=%ld fds=%d xwindows=%d trimmed_rss_kib=%ld\n", prefix, switches,
                resident, HeapInUseKiB(), files, XWindowCount(), ResidentKiB(getpid()));
    std::fflush(stdout);
}

int main(int argc, char** argv)
{
    EnterRunFolder(argc > 1 ? argv[1] : nullptr);
    int counted = argc > 2 ? std::atoi(argv[2]) : 500;
    int wanted = kWarmUpSwitches + counted;
    Uint32 window = 0;
    int switches = -1, framesInWindow = 0;
    bool quitting = false;
    double started = NowSeconds();
    SeamReset();
    LayerPaceFrames(false);  // as many frames as the machine draws: the soak is about memory, not pace
    SeamScriptBoxAnswers({IDNO});
    SeamSilenceBoxes(true);
    SeamSetSwapHook([&] {
        Uint32 current = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        if (current != window) {
            window = current;
            framesInWindow = 0;
            ++switches;
            PushKey(SDLK_F1, false);
            if (switches == kWarmUpSwitches)
                Report("first ", switches);
            else if (switches == wanted)
                Report("last ", switches);
            else if (switches > 0 && switches % kReportEvery == 0)
                Report("", switches);
        }
        // F1 pressed on this frame is taken on the next pass, which draws one more frame and then switches.
        int framesWanted = switches == 0 ? kCycle : kFramesPerWindow;
        if (++framesInWindow == framesWanted - 1 && !quitting) {
            if (switches < wanted)
                PushKey(SDLK_F1, true);
            else {
                quitting = true;
                PushKey(SDLK_ESCAPE, true);
                PushKey(SDLK_ESCAPE, false);
            }
        }
    });
    int status = RunDemoEntry();
    std::printf("switches_done=%d\nswitches_compared=%d\nseconds=%.1f\nexit=%d\n", switches, switches - kWarmUpSwitches,
                NowSeconds() - started, status);
    return status;
}
