// switch_timing.cpp -- time from the answer to the start question to the first frame shown, and of F1 switches.
// Usage: vz-bench-switch RUN_FOLDER yes|no [SWITCHES]; prints key=value lines for bench/run-bench.sh.
// The demo's own entry point runs; the linker routes its calls of the box, the swap and the window calls through
// the timing wrappers below (--wrap), which hand on to the real ones.
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/drive.h"
#include "bench/proc_stats.h"
#include "platform/seams.h"
#include "platform/win32.h"

static const int kSettleFrames = 10;  // frames drawn in each window before the next F1

static struct {
    double answered;        // when the start question returned its answer, or 0
    double closeStarted;    // when the last switch's CloseDemoWindow began, or 0
    double closeTook;       // how long that CloseDemoWindow ran
    double openTook;        // how long the OpenDemoWindow after it ran
    int framesInWindow;     // frames shown since the window opened
    int switchesDone;       // F1 switches timed so far
    int switchesWanted;     // F1 switches to time
    bool quitting;          // Escape has been pressed
} timing;

extern "C" {
int __real__Z11MessageBoxAP6HWND__PKcS2_j(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
BOOL __real__Z11SwapBuffersP5HDC__(HDC dc);
void __real__Z15CloseDemoWindowv();
bool __real__Z14OpenDemoWindowPKciiib(const char* title, int width, int height, int colorBits, bool fullscreen);

// The start question: notes the moment its answer is given.
int __wrap__Z11MessageBoxAP6HWND__PKcS2_j(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    int answer = __real__Z11MessageBoxAP6HWND__PKcS2_j(owner, text, caption, type);
    if (caption && std::strcmp(caption, "Start FullScreen?") == 0)
        timing.answered = NowSeconds();
    return answer;
}

// The window's closing: the start of a switch (or of the shutdown).
void __wrap__Z15CloseDemoWindowv()
{
    double start = NowSeconds();
    timing.closeStarted = start;
    __real__Z15CloseDemoWindowv();
    timing.closeTook = NowSeconds() - start;
}

// The window's opening, with the scene set-up.
bool __wrap__Z14OpenDemoWindowPKciiib(const char* title, int width, int height, int colorBits, bool fullscreen)
{
    double start = NowSeconds();
    bool opened = __real__Z14OpenDemoWindowPKciiib(title, width, height, colorBits, fullscreen);
    timing.openTook = NowSeconds() - start;
    timing.framesInWindow = 0;
    return opened;
}

// The buffer swap: once the picture is out, notes the first frame of each window and presses the next key.
BOOL __wrap__Z11SwapBuffersP5HDC__(HDC dc)
{
    BOOL shown = __real__Z11SwapBuffersP5HDC__(dc);
    glFinish();
    double now = NowSeconds();
    if (++timing.framesInWindow == 1) {
        if (timing.closeStarted == 0)
            std::printf("start_ms=%.1f\nstart_open_ms=%.1f\n", (now - timing.answered) * 1000,
                        timing.openTook * 1000);
        else {
            ++timing.switchesDone;
            std::printf("switch_ms=%.1f\nswitch_close_ms=%.1f\nswitch_open_ms=%.1f\n",
                        (now - timing.closeStarted) * 1000, timing.closeTook * 1000, timing.openTook * 1000);
            PushKey(SDLK_F1, false);
        }
        std::fflush(stdout);
    }
    if (timing.framesInWindow == kSettleFrames && !timing.quitting) {
        if (timing.switchesDone < timing.switchesWanted)
            PushKey(SDLK_F1, true);
        else {
            timing.quitting = true;
            PushKey(SDLK_ESCAPE, true);
            PushKey(SDLK_ESCAPE, false);
        }
    }
    return shown;
}
}

int main(int argc, char** argv)
{
    EnterRunFolder(argc > 1 ? argv[1] : nullptr);
    bool fullscreen = argc > 2 && std::string(argv[2]) == "yes";
    timing.switchesWanted = argc > 3 ? std::atoi(argv[3]) : 6;
    SeamReset();
    SeamScriptBoxAnswers({fullscreen ? IDYES : IDNO});
    SeamSilenceBoxes(true);
    int status = RunDemoEntry();
    std::printf("exit=%d\n", status);
    return status;
}
