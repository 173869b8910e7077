// native_window.cpp -- the lifetime of the SDL windows behind the subset's windows: made, shown, kept or destroyed.
//
// LIMITATIONS: on Wayland the native window is never destroyed before the process ends. SDL 2.26's Wayland driver
// destroys a window's surface and frees its data but never unreferences its libdecor frame, and libdecor then calls
// that frame's handlers with the freed data from the next event pump on (a crash at the first window made after a
// destroyed one). So a destroyed window's native window is kept, and the next window takes it over with its own
// title, frame and size; SDL destroys it when video shuts down, after the last event pump. It stays on screen while it
// waits (SDL does not bring a hidden libdecor window back from fullscreen), so a box shown between a closing and the
// next opening has the last picture behind it. One window is kept at most.
#include <SDL.h>

#include <cstring>

#include "platform/linux/layer.h"

static struct {
    SDL_Window* kept;                    // a native window waiting for the next window, or null
    PIXELFORMATDESCRIPTOR keptFormat;    // the pixel format it was made for
    int keptDepth;                       // the depth-buffer size it got
    SDL_Window* helper;                  // a hidden window of a fullscreen window's GL visual (LayerRefreshDrawable)
    PIXELFORMATDESCRIPTOR helperFormat;  // the pixel format it was made for
    int helperDepth;                     // and its depth-buffer size
} natives;

// True on drivers where a native window must outlive its window (see the top of the file).
static bool KeepsNativeWindows()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "wayland") == 0;
}

// True on X11, where the layer asks the window manager for fullscreen itself, before the window is mapped, and makes
// the window at the screen's size: it is mapped covering the screen, its GL drawable has the screen's size from the
// first, and SDL waits for no answer. SDL 2.26 asked instead waits inside SDL_ShowWindow up to 100 ms for a change of
// size that never comes when the window is made at the screen's size, and for the window manager's answer otherwise.
static bool AsksFullscreenItself()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0;
}

// Asks SDL for the GL attributes that the pixel-format record names, with the given depth-buffer size.
static void SetGlAttributes(const PIXELFORMATDESCRIPTOR* format, int depthBits)
{
    int red = 8, green = 8, blue = 8;
    if (format->cColorBits <= 16) {
        red = 5;
        green = 6;
        blue = 5;
    }
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, format->cAlphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, format->cStencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, (format->dwFlags & PFD_DOUBLEBUFFER) ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}

// Gives the kept native window to a window made for the same pixel format: its title, frame and size.
static bool TakeKeptNativeWindow(HWND window, const PIXELFORMATDESCRIPTOR* format)
{
    if (!natives.kept)
        return false;
    if (std::memcmp(&natives.keptFormat, format, sizeof(*format)) != 0) {
        SDL_DestroyWindow(natives.kept);
        natives.kept = nullptr;
        return false;
    }
    SDL_Window* native = natives.kept;
    natives.kept = nullptr;
    SetGlAttributes(format, natives.keptDepth);
    // SDL's EGL keeps one config for every context, chosen whenever a window is made; a window made since (the
    // fullscreen mode's probe) leaves its own. A window never shown has no libdecor frame and may be destroyed, so a
    // throwaway one made with the kept window's attributes puts that window's config back.
    if (SDL_Window* configured = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN))
        SDL_DestroyWindow(configured);
    SDL_SetWindowTitle(native, window->title.c_str());
    SDL_SetWindowBordered(native, (window->style & WS_POPUP) ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowResizable(native, (window->style & WS_THICKFRAME) ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowSize(native, window->clientWidth, window->clientHeight);
    SDL_SetWindowPosition(native, window->x, window->y);
    // What the native window reported while it waited belongs to the window that went.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    window->native = native;
    window->nativeFormat = *format;
    window->nativeDepth = natives.keptDepth;
    return true;
}

bool LayerMakeNativeWindow(HWND window, const PIXELFORMATDESCRIPTOR* format, bool programIcon)
{
    if (TakeKeptNativeWindow(window, format))
        return true;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (window->style & WS_POPUP)
        flags |= SDL_WINDOW_BORDERLESS;
    if (window->style & WS_THICKFRAME)
        flags |= SDL_WINDOW_RESIZABLE;
    SDL_Rect place = {window->x, window->y, window->clientWidth, window->clientHeight};
    if (window->fullscreen && !AsksFullscreenItself())
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    else if (window->fullscreen && SDL_GetDisplayBounds(0, &place) != 0)
        place = {window->x, window->y, window->clientWidth, window->clientHeight};
    int depthTries[] = {format->cDepthBits, 24};
    for (int depth : depthTries) {
        SetGlAttributes(format, depth);
        window->native = SDL_CreateWindow(window->title.c_str(), place.x, place.y, place.w, place.h, flags);
        if (window->native) {
            if (programIcon)
                LayerSetProgramIcon(window->native);
            window->nativeFormat = *format;
            window->nativeDepth = depth;
            return true;
        }
    }
    return false;
}

// The bounds of the display that the native window is on.
static bool DisplayBounds(SDL_Window* native, SDL_Rect* bounds)
{
    int index = SDL_GetWindowDisplayIndex(native);
    return SDL_GetDisplayBounds(index < 0 ? 0 : index, bounds) == 0;
}

void LayerShowNativeWindow(HWND window)
{
    bool itself = AsksFullscreenItself();
    if (window->fullscreen && !itself)
        SDL_SetWindowFullscreen(window->native, SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (window->fullscreen && itself)
        LayerX11AskFullscreen(window->native, true);
    // Without a window manager nobody acts on the fullscreen request: the window is put over the screen here,
    // before it is mapped, so that it appears there at once.
    SDL_Rect screen;
    if (window->fullscreen && LayerX11WithoutWindowManager(window->native) && DisplayBounds(window->native, &screen))
        LayerX11Place(window->native, screen.x, screen.y, screen.w, screen.h);
    // While the window manager maps the fullscreen window, the driver makes what the picture is drawn with; SDL
    // then waits for the map, which may have come already.
    if (window->fullscreen && itself && LayerX11Map(window->native))
        LayerWarmPicture(window);
    SDL_ShowWindow(window->native);
    window->shownAt = SDL_GetTicks();
}

void LayerLeaveFullscreen(HWND window)
{
    if (!window->native || !window->fullscreen)
        return;
    if (!AsksFullscreenItself())
        SDL_SetWindowFullscreen(window->native, 0);
    else
        LayerX11AskFullscreen(window->native, false);
}

void LayerNativeSize(HWND window, int* width, int* height)
{
    if (!LayerX11WindowSize(window->native, width, height))
        SDL_GL_GetDrawableSize(window->native, width, height);
}

void LayerRefreshDrawable(HWND window, SDL_GLContext context)
{
    if (!AsksFullscreenItself())
        return;
    // One hidden window serves every opening made for the same pixel format; it goes when video shuts down.
    if (natives.helper && (natives.helperDepth != window->nativeDepth ||
                           std::memcmp(&natives.helperFormat, &window->nativeFormat, sizeof(window->nativeFormat)))) {
        SDL_DestroyWindow(natives.helper);
        natives.helper = nullptr;
    }
    if (!natives.helper) {
        SetGlAttributes(&window->nativeFormat, window->nativeDepth);
        natives.helper = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        natives.helperFormat = window->nativeFormat;
        natives.helperDepth = window->nativeDepth;
    }
    if (!natives.helper)
        return;
    SDL_GL_MakeCurrent(natives.helper, context);
    SDL_GL_MakeCurrent(window->native, context);
}

bool LayerNativeCoversScreen(HWND window)
{
    SDL_Rect screen;
    int width = 0, height = 0;
    LayerNativeSize(window, &width, &height);
    return DisplayBounds(window->native, &screen) && width >= screen.w && height >= screen.h;
}

void LayerReleaseNativeWindow(HWND window)
{
    LayerLeaveFullscreen(window);
    SDL_Window* native = window->native;
    window->native = nullptr;
    if (!native)
        return;
    if (KeepsNativeWindows() && !natives.kept) {
        natives.kept = native;
        natives.keptFormat = window->nativeFormat;
        natives.keptDepth = window->nativeDepth;
        return;
    }
    SDL_DestroyWindow(native);
}
