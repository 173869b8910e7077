// pacing_probe.cpp -- swaps the demo window's buffers for five seconds, as the main loop does, and reports how many
// swaps came back and the display's refresh rate (60 Hz when the display does not tell it).
#include <chrono>
#include <cstdio>

#include "platform/frame_pacing.h"
#include "platform/win32.h"
#include "shell/demo_window.h"

static const double kSeconds = 5.0;

int main()
{
    if (!OpenDemoWindow("VORNAZAVA2006 Demo", 640, 480, 16, false))
        return 2;
    DEVMODEA mode = {};
    mode.dmSize = sizeof(mode);
    int refresh = kUnknownRefreshRate;
    if (EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode) && mode.dmDisplayFrequency > 1)
        refresh = static_cast<int>(mode.dmDisplayFrequency);
    const auto start = std::chrono::steady_clock::now();
    double elapsed = 0;
    long swaps = 0;
    while (elapsed < kSeconds) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SwapBuffers(windowDC);
        ++swaps;
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::printf("swaps %ld seconds %.2f refresh %d\n", swaps, elapsed, refresh);
    std::fflush(stdout);
    CloseDemoWindow();
    return 0;
}
