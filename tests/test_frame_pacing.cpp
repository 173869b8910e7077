// test_frame_pacing.cpp -- the buffer swap's frame pacing: paced to the refresh where the driver does not wait,
// unchanged where it does, and off for the measurements that ask for it.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/seams.h"
#include "platform/linux/tool_switches.h"
#include "platform/win32.h"
#include "tests/layer_window.h"

namespace {

// Seconds on the monotonic clock.
double Now()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// Sleeps for the given seconds.
void Sleep(double seconds)
{
    timespec wait;
    wait.tv_sec = static_cast<time_t>(seconds);
    wait.tv_nsec = static_cast<long>((seconds - wait.tv_sec) * 1e9);
    nanosleep(&wait, nullptr);
}

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// A shown 640 x 480 window with a current GL context, made through the subset as the demo makes its own.
class FramePacing : public ::testing::Test {
protected:
    HWND window = nullptr;
    HDC dc = nullptr;
    HGLRC context = nullptr;
    int refresh = 60;  // the display's refresh rate as the layer takes it

    void SetUp() override
    {
        SeamReset();
        ASSERT_NE(RegisterLayerClass("Paced", PlainProc), 0);
        window = CreateWindowExA(0, "Paced", "paced", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        dc = GetDC(window);
        ASSERT_TRUE(SetLayerPixelFormat(dc, 16, 16, 1));
        ASSERT_TRUE(MakeContextCurrent(dc, &context));
        ShowWindow(window, SW_SHOW);
        SDL_DisplayMode mode;
        if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
            refresh = mode.refresh_rate;
    }
    void TearDown() override
    {
        SeamReset();
        LayerPaceFrames(true);
        wglMakeCurrent(nullptr, nullptr);
        if (context)
            wglDeleteContext(context);
        if (window)
            DestroyWindow(window);
        UnregisterClassA("Paced", GetModuleHandleA(nullptr));
    }
    // Clears and swaps, handing out the window's messages, for the given seconds; the frames per second.
    double SwapFor(double seconds)
    {
        int frames = 0;
        double start = Now();
        while (Now() - start < seconds) {
            DispatchWaiting();
            glClear(GL_COLOR_BUFFER_BIT);
            SwapBuffers(dc);
            ++frames;
        }
        return frames / (Now() - start);
    }
    // Clears and swaps the given number of times; the middle time that one swap took.
    double MedianSwapTime(int swaps)
    {
        std::vector<double> times;
        for (int swap = 0; swap < swaps; ++swap) {
            DispatchWaiting();
            glClear(GL_COLOR_BUFFER_BIT);
            double start = Now();
            SwapBuffers(dc);
            times.push_back(Now() - start);
        }
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    }
};

// The pacing on a clock of the test's own, whose time moves only by what each swap costs and by the waits the layer
// asks for, so that the outcome does not depend on the machine's load: the time each swap takes on it, and how many
// waits it asked for.
TEST_F(FramePacing, OnItsClockEachFrameTakesOneRefreshUnlessTheDriverTakesLonger)
{
    const int64_t interval = 1000000000 / refresh;
    struct Row {
        const char* what;
        double cost;     // what one swap takes in the driver, in refresh intervals
        bool paced;      // the pacing is on
        bool minimised;  // the window is minimised: it is not presented, only waited for
        double perSwap;  // the time one swap takes in all, in refresh intervals
        bool waits;      // the layer asks for waits
    };
    const Row rows[] = {
        {"a driver that does not wait", 0.05, true, false, 1.0, true},
        {"a driver that holds each swap for the refresh", 1.0, true, false, 1.0, false},
        {"swaps that come late", 1.5, true, false, 1.5, false},
        {"pacing off", 0.05, false, false, 0.05, false},
        {"a minimised window waits a refresh instead", 0.05, true, true, 1.05, true},
        {"a minimised window waits with the pacing off too", 0.05, false, true, 1.05, true},
    };
    const int kSwaps = 120;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        int64_t now = 1000000000;
        int waits = 0;
        SeamReset();
        SeamSetClock({[&] { return now; },
                      [&](int64_t until) {
                          ++waits;
                          now = std::max(now, until);
                      }});
        SeamSetSwapHook([&] { now += static_cast<int64_t>(row.cost * interval); });
        LayerPaceFrames(row.paced);
        PushWindowEvent(row.minimised ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED);
        DispatchWaiting();
        SwapBuffers(dc);  // the first swap starts the count
        const int64_t start = now;
        for (int swap = 0; swap < kSwaps; ++swap)
            SwapBuffers(dc);
        EXPECT_NEAR(static_cast<double>(now - start) / kSwaps / interval, row.perSwap, 0.01);
        EXPECT_EQ(waits > 0, row.waits) << waits << " waits";
    }
}

TEST_F(FramePacing, UnsyncedSwapsKeepToTheRefreshRate)
{
    // on the real clock, with a bound wide enough for a loaded machine
    double rate = SwapFor(5);
    std::printf("paced: %.1f frames a second at a refresh of %d Hz\n", rate, refresh);
    EXPECT_LT(rate, 1.5 * refresh);
    EXPECT_GT(rate, 0.25 * refresh);
}

TEST_F(FramePacing, SwapsTheDriverHoldsForARefreshAreNotDelayedFurther)
{
    // a driver that waits for the refresh: each swap takes one refresh interval; the layer must add nothing to it,
    // so a held swap takes as long paced as unpaced
    const double interval = 1.0 / refresh;
    SeamSetSwapHook([interval] { Sleep(interval); });
    LayerPaceFrames(false);
    double unpaced = MedianSwapTime(60);
    LayerPaceFrames(true);
    double paced = MedianSwapTime(60);
    std::printf("held swaps: %.1f ms paced, %.1f ms unpaced\n", paced * 1000, unpaced * 1000);
    EXPECT_LT(paced - unpaced, 0.75 * interval) << "the layer waited on top of the driver";
}

TEST_F(FramePacing, CanBeTurnedOffForMeasurements)
{
    LayerPaceFrames(false);
    double rate = SwapFor(1);
    std::printf("unpaced: %.1f frames a second\n", rate);
    EXPECT_GT(rate, 1.5 * refresh);
}

}  // namespace
