// display_watch.cpp -- a lost display ends the program at once: a thread of ours holds a quiet connection of its own
// to the same X server or Wayland compositor and wakes when the server closes it, and Xlib's fatal I/O error comes
// to the same end. Either way one line says so and the process ends with status 1 on the spot, since every way of
// putting the display back (SDL's teardown, Xlib's own exit) would wait on the dead connection or abort in it.
//
// LIMITATIONS: X11 and Wayland only (the offscreen driver has no server to lose); the thread lives until the process
// ends.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <errno.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>
#include <wayland-client-core.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/linux/layer.h"

static struct {
    int fd = -1;                      // our own connection's socket, -1 while nothing is watched
    pid_t program = 0;                // the process that watches (a box's forked helper is another)
    void* connection = nullptr;       // our connection (xcb_connection_t or wl_display), kept for the whole run
    std::atomic<bool> ending{false};  // the line is being written and the process ends
} watch;

// Says that the display connection was lost and ends the process with status 1 without any exit handler; a second
// thread that comes here meanwhile waits for the first to end the process.
[[noreturn]] static void EndForLostDisplay()
{
    if (getpid() != watch.program)  // the forked helper of a box: the program itself says it
        _exit(1);
    if (watch.ending.exchange(true))
        for (;;)
            pause();
    // nothing on the display is left to put back with the server gone, and the kernel closes the sound device,
    // the box's helper goes with its parent, and every file is closed as the process ends
    std::string line = std::string(program_invocation_short_name) + ": the display connection was lost\n";
    ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
    (void)ignored;
    _exit(1);
}

// Xlib's fatal I/O error handler: the connection SDL or Mesa was using is gone.
static int OnXConnectionLost(Display*) { EndForLostDisplay(); }

// True when our connection's socket was closed by the server; waits up to the given milliseconds (-1: for ever).
static bool ServerClosed(int milliseconds)
{
    pollfd socket = {watch.fd, POLLRDHUP, 0};
    int ready;
    do
        ready = poll(&socket, 1, milliseconds);
    while (ready < 0 && errno == EINTR);
    return ready > 0 && (socket.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL));
}

// The watching thread: sleeps until the server closes our connection.
static void* WatchDisplay(void*)
{
    while (!ServerClosed(-1)) {
    }
    EndForLostDisplay();
}

// Opens our own connection to the server of the driver SDL uses and keeps it; its socket, or -1 when none can be had.
static int ConnectToServer(const std::string& driver)
{
    if (driver == "x11") {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            return -1;
        }
        watch.connection = connection;
        return xcb_get_file_descriptor(connection);
    }
    if (driver == "wayland") {
        wl_display* display = wl_display_connect(nullptr);
        watch.connection = display;
        return display ? wl_display_get_fd(display) : -1;
    }
    return -1;
}

void LayerWatchDisplay()
{
    const char* current = SDL_GetCurrentVideoDriver();
    std::string driver = current ? current : "";
    if (watch.fd >= 0 || (driver != "x11" && driver != "wayland"))
        return;
    watch.program = getpid();
    if (driver == "x11")
        XSetIOErrorHandler(OnXConnectionLost);
    watch.fd = ConnectToServer(driver);
    pthread_t thread;
    if (watch.fd >= 0 && pthread_create(&thread, nullptr, WatchDisplay, nullptr) == 0)
        pthread_detach(thread);
}

void LayerEndIfDisplayLost(int waitMilliseconds, SDL_Window* window)
{
    if (watch.fd >= 0 && ServerClosed(waitMilliseconds))
        EndForLostDisplay();
    // SDL's own Wayland connection may see the end before ours does: it then reports an error of its own
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_WAYLAND &&
        wl_display_get_error(info.info.wl.display) != 0)
        EndForLostDisplay();
}
