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

// The steps of an opening and of its first frame whose time is noted separately.
enum Part { kWindow, kNativeWindow, kContext, kMakeCurrent, kShow, kScene, kRender, kSwap, kParts };
static const char* const kPartNames[kParts] = {"window", "native", "context", "current", "show", "scene",
                                               "render", "swap"};

static struct {
    double answered;        // when the start question returned its answer, or 0
    double closeStarted;    // when the last switch's CloseDemoWindow began, or 0
    double closeTook;       // how long that CloseDemoWindow ran
    double openTook;        // how long the OpenDemoWindow after it ran
    int framesInWindow;     // frames shown since the window opened
    int switchesDone;       // F1 switches timed so far
    int switchesWanted;     // F1 switches to time
    bool quitting;          // Escape has been pressed
    double parts[kParts];   // seconds spent in each step since the last opening began
} timing;

// Defines a wrapper of a platform or scene call that adds its running time to one part.
#define VZ_TIMED_CALL(type, name, params, args, part)                       \
    type __real_##name params;                                              \
    type __wrap_##name params                                               \
    {                                                                       \
        double start = NowSeconds();                                        \
        type result = __real_##name args;                                   \
        timing.parts[part] += NowSeconds() - start;                         \
        return result;                                                      \
    }

// Prints the time of each part of the last opening and its first frame.
static void PrintParts(const char* key)
{
    std::printf("%s=", key);
    for (int part = 0; part < kParts; ++part)
        std::printf("%s%s:%.1f", part ? " " : "", kPartNames[part], timing.parts[part] * 1000);
    std::printf("\n");
}

extern "C" {
VZ_TIMED_CALL(HWND, _Z15CreateWindowExAjPKcS0_jiiiiP6HWND__P7HMENU__P11HINSTANCE__Pv,
              (DWORD a, LPCSTR b, LPCSTR c, DWORD d, int e, int f, int g, int h, HWND i, HMENU j, HINSTANCE k, LPVOID l),
              (a, b, c, d, e, f, g, h, i, j, k, l), kWindow)
VZ_TIMED_CALL(BOOL, _Z14SetPixelFormatP5HDC__iPK24tagPIXELFORMATDESCRIPTOR,
              (HDC dc, int index, const PIXELFORMATDESCRIPTOR* format), (dc, index, format), kNativeWindow)
VZ_TIMED_CALL(HGLRC, _Z16wglCreateContextP5HDC__, (HDC dc), (dc), kContext)
VZ_TIMED_CALL(BOOL, _Z14wglMakeCurrentP5HDC__P7HGLRC__, (HDC dc, HGLRC context), (dc, context), kMakeCurrent)
VZ_TIMED_CALL(BOOL, _Z10ShowWindowP6HWND__i, (HWND window, int command), (window, command), kShow)
VZ_TIMED_CALL(BOOL, _Z19SetForegroundWindowP6HWND__, (HWND window), (window), kShow)
VZ_TIMED_CALL(HWND, _Z8SetFocusP6HWND__, (HWND window), (window), kShow)
VZ_TIMED_CALL(bool, _Z10SetUpScenev, (), (), kScene)
VZ_TIMED_CALL(bool, _Z11RenderFramev, (), (), kRender)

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
    for (double& part : timing.parts)
        part = 0;
    bool opened = __real__Z14OpenDemoWindowPKciiib(title, width, height, colorBits, fullscreen);
    timing.openTook = NowSeconds() - start;
    timing.framesInWindow = 0;
    return opened;
}

// The buffer swap: once the picture is out, notes the first frame of each window and presses the next key.
BOOL __wrap__Z11SwapBuffersP5HDC__(HDC dc)
{
    double swapStart = NowSeconds();
    BOOL shown = __real__Z11SwapBuffersP5HDC__(dc);
    glFinish();
    double now = NowSeconds();
    if (++timing.framesInWindow == 1) {
        timing.parts[kSwap] = now - swapStart;
        if (timing.closeStarted == 0)
        {
            std::printf("start_ms=%.1f\nstart_open_ms=%.1f\n", (now - timing.answered) * 1000,
                        timing.openTook * 1000);
            PrintParts("start_parts");
        }
        else {
            ++timing.switchesDone;
            std::printf("switch_ms=%.1f\nswitch_close_ms=%.1f\nswitch_open_ms=%.1f\n",
                        (now - timing.closeStarted) * 1000, timing.closeTook * 1000, timing.openTook * 1000);
            PrintParts("switch_parts");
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
