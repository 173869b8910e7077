// capture_system.cpp -- the capture on Linux: SIGINT and SIGTERM caught, SDL's offscreen driver where there is no
// display, SDL's words for a failed call.
#include "tools/capture/capture_system.h"

#include <SDL.h>

#include <csignal>
#include <cstdlib>

#include "platform/linux/tool_switches.h"

void CatchStopSignals(void (*stop)(int))
{
    struct sigaction caught = {};
    caught.sa_handler = stop;  // no SA_RESTART: a wait in hand returns at once to look at the request
    sigemptyset(&caught.sa_mask);
    sigaction(SIGINT, &caught, nullptr);
    sigaction(SIGTERM, &caught, nullptr);
    signal(SIGPIPE, SIG_IGN);  // an ffmpeg that ended is seen in the write's error
}

void PrepareCaptureSystem()
{
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland))
        LayerAllowOffscreenVideo(true);
    SDL_ClearError();
}

std::string CaptureSystemError()
{
    const char* said = SDL_GetError();
    return said ? said : "";
}
