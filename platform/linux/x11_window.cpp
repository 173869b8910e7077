// x11_window.cpp -- what the layer asks of the X server itself about a native window: its size as the server has it
// now, whether a window manager runs, asking the window manager for fullscreen, mapping the window without waiting,
// and placing the window where no window manager would.
//
// LIMITATIONS: X11 only; on every other video driver each call reports that it did nothing.
#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/linux/layer.h"

// The X display and window behind an SDL window, false when it is not an X11 window.
static bool X11Handles(SDL_Window* native, Display** display, Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!native || !SDL_GetWindowWMInfo(native, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    *display = info.info.x11.display;
    *window = info.info.x11.window;
    return true;
}

bool LayerX11WindowSize(SDL_Window* native, int* width, int* height)
{
    Display* display;
    Window window, root;
    if (!X11Handles(native, &display, &window))
        return false;
    int x = 0, y = 0;
    unsigned int w = 0, h = 0, border = 0, depth = 0;
    if (!XGetGeometry(display, window, &root, &x, &y, &w, &h, &border, &depth))
        return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

bool LayerX11WithoutWindowManager(SDL_Window* native)
{
    Display* display;
    Window window;
    if (!X11Handles(native, &display, &window))
        return false;
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = nullptr;
    bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                                    &count, &after, &value) == Success &&
                 type == XA_WINDOW && count == 1;
    if (value)
        XFree(value);
    return !found;
}

bool LayerX11Place(SDL_Window* native, int x, int y, int width, int height)
{
    Display* display;
    Window window;
    if (!X11Handles(native, &display, &window))
        return false;
    XMoveResizeWindow(display, window, x, y, static_cast<unsigned int>(width), static_cast<unsigned int>(height));
    XSync(display, False);
    return true;
}

bool LayerX11AskFullscreen(SDL_Window* native, bool fullscreen)
{
    Display* display;
    Window window;
    if (!X11Handles(native, &display, &window))
        return false;
    Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    Atom full = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state != IsUnmapped) {
        // A mapped window asks the window manager, which changes the state on the window.
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = state;
        event.xclient.format = 32;
        event.xclient.data.l[0] = fullscreen ? 1 : 0;
        event.xclient.data.l[1] = static_cast<long>(full);
        event.xclient.data.l[3] = 1;
        XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
    } else if (fullscreen) {
        // A window not yet mapped carries the state, which the window manager takes when it maps it.
        XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&full),
                        1);
    } else
        XDeleteProperty(display, window, state);
    XFlush(display);
    return true;
}

bool LayerX11Map(SDL_Window* native)
{
    Display* display;
    Window window;
    if (!X11Handles(native, &display, &window))
        return false;
    XMapRaised(display, window);
    XFlush(display);
    return true;
}
