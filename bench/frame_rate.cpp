// frame_rate.cpp -- the heap allocations of the demo's frame, and the frame rate that the buffer swap's pacing gives
// where the driver does not wait for the display.
// Usage: vz-bench-frame RUN_FOLDER; prints key=value lines for bench/run-bench.sh.
#include <GL/gl.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "bench/alloc_counter.h"
#include "bench/drive.h"
#include "bench/proc_stats.h"
#include "platform/seams.h"
#include "platform/linux/tool_switches.h"
#include "scene/frame.h"
#include "shell/demo_window.h"

static const int kCycle = 3000;         // frames in one cycle of the scene's schedule
static const double kPacedSeconds = 5;  // how long the paced frames are counted

// Draws frames of the demo as the main loop does, with the allocations of RenderFrame counted; false on quit.
static bool DrawDemoFrames(int count)
{
    for (int frame = 0; frame < count; ++frame) {
        if (!PumpMessages())
            return false;
        StartCountingAllocations();
        RenderFrame();
        StopCountingAllocations();
        SwapBuffers(windowDC);
    }
    glFinish();
    return true;
}

int main(int argc, char** argv)
{
    EnterRunFolder(argc > 1 ? argv[1] : nullptr);
    SeamReset();
    SeamSilenceBoxes(true);
    LayerPaceFrames(false);
    if (!OpenDemoWindow("VORNAZAVA2006 Demo", 640, 480, 16, false)) {
        std::fprintf(stderr, "vz-bench-frame: the window did not open\n");
        return 1;
    }
    std::printf("renderer=%s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    // The first cycle: textures, font lists and the driver's caches warm up.
    if (!DrawDemoFrames(kCycle))
        return 1;

    unsigned long ownBefore = CountedOwnAllocations(), otherBefore = CountedOtherAllocations();
    unsigned long allBefore = AllAllocations();
    if (!DrawDemoFrames(kCycle))
        return 1;
    std::printf("render_own_allocs_per_frame=%.4f\nrender_other_allocs_per_frame=%.4f\n",
                static_cast<double>(CountedOwnAllocations() - ownBefore) / kCycle,
                static_cast<double>(CountedOtherAllocations() - otherBefore) / kCycle);
    std::printf("process_allocs_per_frame=%.4f\n", static_cast<double>(AllAllocations() - allBefore) / kCycle);

    // The demo's frames as the demo itself shows them: paced by the buffer swap.
    LayerPaceFrames(true);
    SDL_DisplayMode mode;
    int refresh = SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    int paced = 0;
    double start = NowSeconds();
    while (NowSeconds() - start < kPacedSeconds) {
        if (!DrawDemoFrames(1))
            return 1;
        ++paced;
    }
    std::printf("refresh_hz=%d\npaced_fps=%.1f\n", refresh, paced / (NowSeconds() - start));
    CloseDemoWindow();
    return 0;
}
