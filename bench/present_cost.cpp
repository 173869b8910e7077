// present_cost.cpp -- the fullscreen present's cost per frame: the demo's window opened in fullscreen mode on the
// whole screen, its 640 x 480 picture cleared once, then only buffer swaps, each of which scales the picture onto the
// screen. Unpaced. Usage: vz-bench-present RUN_FOLDER [FRAMES]; prints frame_ms= (per frame).
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>

#include "bench/drive.h"
#include "bench/proc_stats.h"
#include "platform/linux/tool_switches.h"
#include "platform/seams.h"
#include "platform/win32.h"
#include "shell/demo_window.h"

static const int kWarmUpFrames = 10;  // drawn before the timing: the window covers the screen, the driver settles

// Shows the picture as it is, once a frame; false once the quit message came.
static bool ShowFrames(int count)
{
    for (int frame = 0; frame < count; ++frame) {
        if (!PumpMessages())
            return false;
        SwapBuffers(windowDC);
    }
    glFinish();
    return true;
}

int main(int argc, char** argv)
{
    EnterRunFolder(argc > 1 ? argv[1] : nullptr);
    int frames = argc > 2 ? std::atoi(argv[2]) : 60;
    SeamReset();
    SeamSilenceBoxes(true);
    LayerPaceFrames(false);
    isFullscreen = true;
    if (!OpenDemoWindow("VORNAZAVA2006 Demo", 640, 480, 16, isFullscreen) || !isFullscreen) {
        std::fprintf(stderr, "vz-bench-present: the fullscreen window did not open\n");
        return 1;
    }
    glClearColor(0.5f, 0.5f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!ShowFrames(kWarmUpFrames))
        return 1;
    double start = NowSeconds();
    if (!ShowFrames(frames))
        return 1;
    std::printf("frame_ms=%.3f\n", (NowSeconds() - start) * 1000 / frames);
    CloseDemoWindow();
    return 0;
}
