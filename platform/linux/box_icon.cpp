// box_icon.cpp -- the program's icon on its message boxes, as on its windows: on X11 SDL draws a box's window itself,
// in a forked helper process, and gives it no icon, so a thread of that helper watches the X server on a connection
// of its own and puts the windows' icon on the box's window as soon as the window has the box's title (and its owner,
// when the box has one).
//
// LIMITATIONS: X11 only (on Wayland the boxes are zenity's, shown under its own app id); the helper waits at most
// kListenWait for the watcher before it shows the box, and a box whose window has not come within kWatchTime goes
// without the icon; a window manager that writes an icon of its own over ours is answered a few times, then left be.
#include <SDL.h>
#include <SDL_syswm.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/linux/layer.h"

static const int kListenWait = 1000;  // ms the helper waits for the watcher to listen before the box is drawn
static const int kWatchTime = 30000;  // ms the watcher looks for the box's window, and keeps its icon on it
static const int kIconRewrites = 3;   // how often an icon written over ours is replaced by ours again

// The box about to be shown, taken in the program before its helper is forked.
static struct {
    std::string title;               // the box's title, which its window takes
    xcb_window_t owner;              // the X window of the box's owner (WM_TRANSIENT_FOR), 0 when it has none
    std::vector<uint32_t> icon;      // the _NET_WM_ICON value: width, height, then ARGB pixels row by row
    const SDL_Surface* iconPicture;  // the picture the value was made from
    int listening[2];                // the watcher writes a byte on listening[1] once it listens
} next = {"", 0, {}, nullptr, {-1, -1}};

// The watcher's connection and what it has found.
static struct {
    xcb_connection_t* x;
    xcb_atom_t netName, utf8, netIcon;  // _NET_WM_NAME, UTF8_STRING, _NET_WM_ICON
    std::vector<xcb_window_t> seen;     // top-level windows made since the watcher listened
    xcb_window_t box;                   // the box's window, 0 until it is found
    int rewrites;                       // how often the icon was put back
} watcher;

// The _NET_WM_ICON value of an RGBA picture.
static std::vector<uint32_t> IconValue(const SDL_Surface* picture)
{
    std::vector<uint32_t> value = {static_cast<uint32_t>(picture->w), static_cast<uint32_t>(picture->h)};
    value.reserve(2 + static_cast<size_t>(picture->w) * picture->h);
    for (int row = 0; row < picture->h; ++row) {
        const Uint8* pixel = static_cast<const Uint8*>(picture->pixels) + row * picture->pitch;
        for (int column = 0; column < picture->w; ++column, pixel += 4)
            value.push_back(uint32_t(pixel[3]) << 24 | uint32_t(pixel[0]) << 16 | uint32_t(pixel[1]) << 8 | pixel[2]);
    }
    return value;
}

void LayerPrepareBoxIcon(const char* title, SDL_Window* owner)
{
    next.title = title ? title : "";
    next.owner = 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (owner && SDL_GetWindowWMInfo(owner, &info) && info.subsystem == SDL_SYSWM_X11)
        next.owner = static_cast<xcb_window_t>(info.info.x11.window);
    const SDL_Surface* picture = LayerProgramIcon();
    if (picture != next.iconPicture) {
        next.iconPicture = picture;
        next.icon = picture ? IconValue(picture) : std::vector<uint32_t>();
    }
}

// Milliseconds on the monotonic clock.
static long long Now()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

// Asks for the atoms the watcher needs, all at once; false when the server did not give them all.
static bool LearnAtoms()
{
    const char* const names[] = {"_NET_WM_NAME", "UTF8_STRING", "_NET_WM_ICON"};
    xcb_atom_t* const atoms[] = {&watcher.netName, &watcher.utf8, &watcher.netIcon};
    xcb_intern_atom_cookie_t asked[3];
    for (int i = 0; i < 3; ++i)
        asked[i] = xcb_intern_atom(watcher.x, 0, static_cast<uint16_t>(std::strlen(names[i])), names[i]);
    for (int i = 0; i < 3; ++i) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(watcher.x, asked[i], nullptr);
        *atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
    }
    return watcher.netName && watcher.utf8 && watcher.netIcon;
}

// A property of a window as bytes (at most 'longest' of them); empty when the window or the property is missing.
static std::string Property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type, uint32_t longest)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        watcher.x, xcb_get_property(watcher.x, 0, window, name, type, 0, (longest + 3) / 4), nullptr);
    std::string value;
    if (reply && reply->type == type)
        value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                     static_cast<size_t>(reply->value_len) * (reply->format / 8));
    std::free(reply);
    return value;
}

// True when the window is the box's: it has the box's title and, when the box has an owner, is that owner's.
static bool IsBoxWindow(xcb_window_t window)
{
    const uint32_t longest = static_cast<uint32_t>(next.title.size()) + 1;
    std::string name = Property(window, watcher.netName, watcher.utf8, longest);
    if (name.empty())
        name = Property(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, longest);
    if (name != next.title)
        return false;
    if (!next.owner)
        return true;
    std::string owner = Property(window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 4);
    return owner.size() == 4 && *reinterpret_cast<const uint32_t*>(owner.data()) == next.owner;
}

// Puts the program's icon on the box's window.
static void WriteIcon()
{
    xcb_change_property(watcher.x, XCB_PROP_MODE_REPLACE, watcher.box, watcher.netIcon, XCB_ATOM_CARDINAL, 32,
                        static_cast<uint32_t>(next.icon.size()), next.icon.data());
    xcb_flush(watcher.x);
}

// Looks at a window the watcher knows of after something of it changed; the box's window gets the icon.
static void LookAt(xcb_window_t window)
{
    if (watcher.box || !IsBoxWindow(window))
        return;
    watcher.box = window;
    WriteIcon();
}

// One event from the server.
static void Handle(const xcb_generic_event_t* event)
{
    switch (event->response_type & 0x7F) {
    case XCB_CREATE_NOTIFY: {
        const auto* made = reinterpret_cast<const xcb_create_notify_event_t*>(event);
        if (made->override_redirect || watcher.box)
            return;
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(watcher.x, made->window, XCB_CW_EVENT_MASK, &events);
        watcher.seen.push_back(made->window);
        // its title may have come before we listened to it
        LookAt(made->window);
        return;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto* changed = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (changed->atom == watcher.netIcon && changed->window == watcher.box && watcher.box &&
            watcher.rewrites < kIconRewrites) {
            // a window manager that found no icon may write its own one over ours
            const uint32_t bytes = static_cast<uint32_t>(next.icon.size() * 4);
            std::string now = Property(watcher.box, watcher.netIcon, XCB_ATOM_CARDINAL, bytes + 4);
            if (now.size() != bytes || std::memcmp(now.data(), next.icon.data(), bytes) != 0) {
                ++watcher.rewrites;
                WriteIcon();
            }
        } else if (changed->atom == watcher.netName || changed->atom == XCB_ATOM_WM_NAME ||
                   changed->atom == XCB_ATOM_WM_TRANSIENT_FOR) {
            for (xcb_window_t window : watcher.seen)
                if (window == changed->window)
                    LookAt(window);
        }
        return;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto* gone = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        for (size_t i = 0; i < watcher.seen.size(); ++i)
            if (watcher.seen[i] == gone->window)
                watcher.seen.erase(watcher.seen.begin() + static_cast<long>(i--));
        return;
    }
    }
}

// Listens for new top-level windows on the screen; says on listening[1] when it does (closed unsaid when it cannot).
static bool Listen()
{
    int screenNumber = 0;
    watcher.x = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(watcher.x))
        return false;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(watcher.x));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return false;
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_generic_error_t* error = xcb_request_check(
        watcher.x, xcb_change_window_attributes_checked(watcher.x, screens.data->root, XCB_CW_EVENT_MASK, &events));
    std::free(error);
    if (error)
        return false;
    char listening = 1;
    ssize_t written = write(next.listening[1], &listening, 1);
    (void)written;
    return true;
}

// The watcher: finds the box's window among the new ones and keeps the icon on it until it goes or time is up.
static void* Watch(void*)
{
    bool listens = Listen();
    close(next.listening[1]);
    // what comes meanwhile waits in the connection's queue
    listens = listens && LearnAtoms();
    const long long end = Now() + kWatchTime;
    while (listens && !xcb_connection_has_error(watcher.x)) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(watcher.x)) {
            Handle(event);
            std::free(event);
        }
        if (watcher.box && std::find(watcher.seen.begin(), watcher.seen.end(), watcher.box) == watcher.seen.end())
            break;  // the box has gone
        long long left = end - Now();
        if (left <= 0)
            break;
        pollfd socket = {xcb_get_file_descriptor(watcher.x), POLLIN, 0};
        if (poll(&socket, 1, static_cast<int>(left)) < 0 && errno != EINTR)
            break;
    }
    if (watcher.x)
        xcb_disconnect(watcher.x);
    return nullptr;
}

void LayerWatchBoxIcon()
{
    if (next.icon.empty() || pipe2(next.listening, O_CLOEXEC) != 0)
        return;
    // the watcher takes no signal: they end the helper as they did before
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    pthread_t thread;
    bool started = pthread_create(&thread, nullptr, Watch, nullptr) == 0;
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (!started) {
        close(next.listening[1]);
    } else {
        pthread_detach(thread);
        // the box's window is made as soon as this returns: the watcher must be listening by then
        pollfd said = {next.listening[0], POLLIN, 0};
        const long long end = Now() + kListenWait;
        for (long long left = kListenWait; left > 0; left = end - Now())
            if (poll(&said, 1, static_cast<int>(left)) >= 0 || errno != EINTR)
                break;
    }
    close(next.listening[0]);
}
