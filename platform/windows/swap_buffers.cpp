// swap_buffers.cpp -- the buffer swap on Windows: the driver's own, with vertical sync asked for where the driver
// offers it, then the wait that ends the refresh interval where the driver returned early (vertical sync off, or not
// honoured, as under Wine).
#include <windows.h>

#include "platform/frame_pacing.h"

typedef BOOL(WINAPI* SwapIntervalCall)(int interval);

static struct {
    HGLRC context;                  // the context the entries below were taken for
    SwapIntervalCall swapInterval;  // its wglSwapIntervalEXT, or null where the driver has none
    int refreshRate;                // the display's refresh rate in Hz when that context was first swapped
} swap;

// The refresh rate of the display's current settings in Hz; 0 and 1 stand for the hardware's default, unknown here.
static int CurrentRefreshRate()
{
    DEVMODEA mode = {};
    mode.dmSize = sizeof(mode);
    if (EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode) && mode.dmDisplayFrequency > 1)
        return static_cast<int>(mode.dmDisplayFrequency);
    return kUnknownRefreshRate;
}

// Swaps the buffers of the device context; on a context's first swap it asks for one refresh per swap and takes
// the display's refresh rate (the display may have changed mode since the last context).
BOOL WINAPI PacedSwapBuffers(HDC dc)
{
    HGLRC context = wglGetCurrentContext();
    if (context != swap.context) {
        swap.context = context;
        swap.swapInterval = reinterpret_cast<SwapIntervalCall>(
            reinterpret_cast<void*>(wglGetProcAddress("wglSwapIntervalEXT")));
        if (swap.swapInterval)
            swap.swapInterval(1);
        swap.refreshRate = CurrentRefreshRate();
    }
    BOOL swapped = SwapBuffers(dc);
    if (swapped)
        PaceSwap(swap.refreshRate);
    return swapped;
}
