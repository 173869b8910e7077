// video.cpp -- SDL video for the Linux layer: started on a display driver we accept, the live windows, and the
// display put back to normal at any exit.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/linux/layer.h"

static struct {
    bool sdlVideo;              // SDL video is up on a driver we accept
    bool allowOffscreen;        // the capture tool may use the offscreen driver
    bool atExitRegistered;      // the exit handler is registered
    std::vector<HWND> windows;  // live windows, oldest first
} video;

// Leaves fullscreen and shuts SDL down at any exit, so the display is back to normal.
static void RestoreAtExit()
{
    for (HWND window : video.windows)
        LayerLeaveFullscreen(window);
    if (video.sdlVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video.sdlVideo = false;
}

void LayerAllowOffscreenVideo(bool allow) { video.allowOffscreen = allow; }

bool LayerVideoReady()
{
    if (video.sdlVideo)
        return true;
    if (!video.atExitRegistered) {
        video.atExitRegistered = true;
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
        if (video.allowOffscreen)
            drivers.push_back("offscreen");
    }
    for (const char* driver : drivers) {
        std::string name = driver;
        bool accepted = name == "x11" || name == "wayland" || (name == "offscreen" && video.allowOffscreen);
        if (!accepted)
            continue;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            video.sdlVideo = true;
            LayerWatchDisplay();
            LayerArmEndingDeadline();
            return true;
        }
    }
    return false;
}

bool LayerVideoStarted() { return video.sdlVideo; }

void LayerAddWindow(HWND window) { video.windows.push_back(window); }

void LayerRemoveWindow(HWND window)
{
    auto found = std::find(video.windows.begin(), video.windows.end(), window);
    if (found != video.windows.end())
        video.windows.erase(found);
}

const std::vector<HWND>& LayerWindows() { return video.windows; }

bool LayerIsLiveWindow(HWND window)
{
    return std::find(video.windows.begin(), video.windows.end(), window) != video.windows.end();
}

bool LayerAnyWindow() { return !video.windows.empty(); }
