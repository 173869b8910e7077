// present_cost.cpp -- the fullscreen present's cost per frame: the demo's window opened in fullscreen mode on the
// whole screen, each frame only a clear of its 640 x 480 picture and the buffer swap, which scales the picture onto
// the screen. Unpaced. Usage: vz-bench-present RUN_FOLDER [FRAMES]; prints frame_ms= (per frame).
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

// Clears the picture and shows it; false once the quit message came.
static bool DrawFrames(int count)
{
    for (int frame = 0; frame < count; ++frame) {
        if (!PumpMessages())
            return false;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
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
    if (!DrawFrames(kWarmUpFrames))
        return 1;
    double start = NowSeconds();
    if (!DrawFrames(frames))
        return 1;
    std::printf("frame_ms=%.3f\n", (NowSeconds() - start) * 1000 / frames);
    CloseDemoWindow();
    return 0;
}
