// capture_system.cpp -- the capture's context on Linux: SDL's offscreen driver where there is no display, SDL's
// words for a failed call.
#include "tools/capture/capture_system.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/linux/tool_switches.h"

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
