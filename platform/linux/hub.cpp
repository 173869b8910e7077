// hub.cpp -- what every file of the Linux layer stands on: refusals, starting SDL video on a driver we accept, the
// live windows, and putting the display back to normal at any exit.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/refusal.h"
#include "platform/linux/layer.h"

static struct {
    bool sdlVideo;              // SDL video is up on a driver we accept
    bool allowOffscreen;        // the capture tool may use the offscreen driver
    bool atExitRegistered;      // the exit handler is registered
    std::vector<HWND> windows;  // live windows, oldest first
} hub;

void LayerRefuse(const char* function, const char* what) { RefuseArgument(function, what); }

// Leaves fullscreen and shuts SDL down at any exit, so the display is back to normal.
static void RestoreAtExit()
{
    for (HWND window : hub.windows)
        LayerLeaveFullscreen(window);
    if (hub.sdlVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    hub.sdlVideo = false;
}

void LayerAllowOffscreenVideo(bool allow) { hub.allowOffscreen = allow; }

bool LayerVideoReady()
{
    if (hub.sdlVideo)
        return true;
    if (!hub.atExitRegistered) {
        hub.atExitRegistered = true;
        std::atexit(RestoreAtExit);
    }
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    std::vector<const char*> drivers;
    if (asked && *asked)
        drivers.push_back(asked);
    else {
        // X11 first whenever DISPLAY is set: on a Wayland desktop that is XWayland, SDL 2's own default there, with
        // the window manager's title bar and fullscreen. Wayland itself when DISPLAY is unset or does not answer.
        if (SDL_getenv("DISPLAY"))
            drivers.push_back("x11");
        if (SDL_getenv("WAYLAND_DISPLAY"))
            drivers.push_back("wayland");
        if (hub.allowOffscreen)
            drivers.push_back("offscreen");
    }
    for (const char* driver : drivers) {
        std::string name = driver;
        bool accepted = name == "x11" || name == "wayland" || (name == "offscreen" && hub.allowOffscreen);
        if (!accepted)
            continue;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            hub.sdlVideo = true;
            LayerWatchDisplay();
            return true;
        }
    }
    return false;
}

bool LayerVideoStarted() { return hub.sdlVideo; }

void LayerAddWindow(HWND window) { hub.windows.push_back(window); }

void LayerRemoveWindow(HWND window)
{
    auto found = std::find(hub.windows.begin(), hub.windows.end(), window);
    if (found != hub.windows.end())
        hub.windows.erase(found);
}

const std::vector<HWND>& LayerWindows() { return hub.windows; }

bool LayerIsLiveWindow(HWND window)
{
    return std::find(hub.windows.begin(), hub.windows.end(), window) != hub.windows.end();
}

bool LayerAnyWindow() { return !hub.windows.empty(); }
