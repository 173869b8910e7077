// switch_timing.cpp -- time from the answer to the start question to the first frame shown, and of F1 switches.
// Usage: vz-bench-switch RUN_FOLDER yes|no [SWITCHES]; prints key=value lines for bench/run-bench.sh.
// The harness plays the tune and opens the window as the entry point does once the start question is answered, and
// makes each switch with the calls the main loop makes on F1 (close the window, flip the mode, open it again); it
// times those calls and the first frame after them until that frame is shown.
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/drive.h"
#include "bench/proc_stats.h"
#include "data/data_files.h"
#include "platform/seams.h"
#include "platform/win32.h"
#include "scene/frame.h"
#include "shell/demo_window.h"

static const int kSettleFrames = 10;     // frames drawn in each window before the next switch
static const DWORD kTuneFlags = 0x2206;  // the entry point's load flags: loop, ramping, soft stereo, interpolation

// The steps of one opening and its first frame, in seconds.
struct Opening {
    double open;    // OpenDemoWindow, the scene's set-up included
    double pump;    // the messages the opening posted, handed out before the first frame as the main loop does
    double render;  // the first RenderFrame
    double swap;    // its buffer swap, until the picture is out
};

// Opens the window in the given mode, hands out its messages and shows the first frame; false when it fails.
static bool OpenAndShow(const char* title, bool fullscreen, Opening* opening)
{
    double start = NowSeconds();
    isFullscreen = fullscreen;
    if (!OpenDemoWindow(title, 640, 480, 16, isFullscreen))
        return false;
    double opened = NowSeconds();
    if (!PumpMessages())
        return false;
    double pumped = NowSeconds();
    RenderFrame();
    double rendered = NowSeconds();
    SwapBuffers(windowDC);
    glFinish();
    opening->open = opened - start;
    opening->pump = pumped - opened;
    opening->render = rendered - pumped;
    opening->swap = NowSeconds() - rendered;
    return true;
}

// Draws frames as the idle main loop does; false once the quit message came.
static bool DrawFrames(int count)
{
    for (int frame = 0; frame < count; ++frame) {
        if (!PumpMessages())
            return false;
        RenderFrame();
        SwapBuffers(windowDC);
    }
    return true;
}

// Prints the steps of one opening in milliseconds.
static void PrintParts(const char* key, const Opening& opening)
{
    std::printf("%s=open:%.1f pump:%.1f render:%.1f swap:%.1f\n", key, opening.open * 1000, opening.pump * 1000,
                opening.render * 1000, opening.swap * 1000);
}

int main(int argc, char** argv)
{
    EnterRunFolder(argc > 1 ? argv[1] : nullptr);
    bool fullscreen = argc > 2 && std::string(argv[2]) == "yes";
    int switches = argc > 3 ? std::atoi(argv[3]) : 6;
    SeamReset();
    SeamSilenceBoxes(true);
    if (!BASSMOD_Init(-1, 44100, 0) || !BASSMOD_MusicLoad(FALSE, kTuneFile, 0, 0, kTuneFlags)) {
        std::fprintf(stderr, "vz-bench-switch: the tune could not be played\n");
        return 1;
    }
    BASSMOD_MusicPlay();

    double answered = NowSeconds();
    Opening opening = {};
    if (!OpenAndShow("VORNAZAVA2006 Demo", fullscreen, &opening))
        return 1;
    std::printf("start_ms=%.1f\nstart_open_ms=%.1f\n", (NowSeconds() - answered) * 1000, opening.open * 1000);
    PrintParts("start_parts", opening);
    std::fflush(stdout);

    for (int done = 0; done < switches; ++done) {
        if (!DrawFrames(kSettleFrames))
            return 1;
        double start = NowSeconds();
        CloseDemoWindow();
        double closeTook = NowSeconds() - start;
        if (!OpenAndShow("VORNA ZAVA 2006 DEMO", !isFullscreen, &opening))
            return 1;
        std::printf("switch_ms=%.1f\nswitch_close_ms=%.1f\nswitch_open_ms=%.1f\n", (NowSeconds() - start) * 1000,
                    closeTook * 1000, opening.open * 1000);
        PrintParts("switch_parts", opening);
        std::fflush(stdout);
    }
    DrawFrames(kSettleFrames);
    CloseDemoWindow();
    BASSMOD_Free();
    std::printf("exit=0\n");
    return 0;
}
