// display.cpp -- display settings, the number of displays, their refresh rate and the mouse cursor of the Win32
// subset.
//
// LIMITATIONS: the monitor's mode is never switched. A fullscreen mode is desktop fullscreen: the window made while
// it is in force covers the screen and the picture is drawn off-screen at the mode's size and scaled to the screen
// with its shape kept. Only width, height and a colour depth of 16 bits may be asked for; a mode whose surface the
// driver cannot make (no framebuffer objects, or too large for it) is refused.
#include <SDL.h>

#include "platform/frame_pacing.h"
#include "platform/linux/layer.h"
#include "platform/seam_checks.h"
#include "platform/subset_checks.h"

// The calls of this file whose failure a test may ask for.
static const SeamCall kSeamChangeDisplaySettingsA = SeamDeclareCall("ChangeDisplaySettingsA");
static const SeamCall kSeamGetSystemMetrics = SeamDeclareCall("GetSystemMetrics");

static struct {
    int cursorCount;  // the display counter of ShowCursor; the cursor shows while it is 0 or more
} display;

// Holds the fullscreen mode without touching the monitor (windows made now cover the screen and draw at the mode's
// size), refused when the screen is smaller or the surface cannot be made; a null mode gives it back.
LONG WINAPI ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags)
{
    RefuseUnknownDisplayMode(mode, flags);
    if (!mode) {
        SeamRecordRelease("ChangeDisplaySettingsA(NULL)");
        LayerGiveBackFullscreenMode();
        return DISP_CHANGE_SUCCESSFUL;
    }
    if (SeamShouldFail(kSeamChangeDisplaySettingsA))
        return DISP_CHANGE_FAILED;
    if (DisplayModeSizeFits(mode) != DISP_CHANGE_SUCCESSFUL)
        return DISP_CHANGE_BADMODE;
    if (!LayerVideoReady())
        return DISP_CHANGE_FAILED;
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0)
        return DISP_CHANGE_FAILED;
    if (desktop.w < static_cast<int>(mode->dmPelsWidth) || desktop.h < static_cast<int>(mode->dmPelsHeight))
        return DISP_CHANGE_BADMODE;
    if (!LayerHoldFullscreenMode(static_cast<int>(mode->dmPelsWidth), static_cast<int>(mode->dmPelsHeight)))
        return DISP_CHANGE_FAILED;
    return DISP_CHANGE_SUCCESSFUL;
}

int LayerRefreshRate(SDL_Window* native)
{
    SDL_DisplayMode mode;
    int index = native ? SDL_GetWindowDisplayIndex(native) : 0;
    if (SDL_GetCurrentDisplayMode(index < 0 ? 0 : index, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return kUnknownRefreshRate;
}

// Counts the cursor's display counter up or down and shows the mouse cursor while the counter is 0 or more.
int WINAPI ShowCursor(BOOL show)
{
    display.cursorCount += show ? 1 : -1;
    if (show)
        SeamRecordRelease("ShowCursor(TRUE)");
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_ShowCursor(display.cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return display.cursorCount;
}

// Counts the displays (SM_CMONITORS only): 0 when no display driver of ours can be started.
int WINAPI GetSystemMetrics(int index)
{
    if (index != SM_CMONITORS)
        RefuseArgument("GetSystemMetrics", "metric");
    if (SeamShouldFail(kSeamGetSystemMetrics) || !LayerVideoReady())
        return 0;
    int count = SDL_GetNumVideoDisplays();
    return count > 0 ? count : 0;
}
