// open_timing.cpp -- times the demo's window openings from outside: a key pressed through XTEST, then the X screen
// polled until the new window shows its first frame. Prints key=value lines (milliseconds).
// Usage: vz-bench-open no|yes ROUNDS   (on a display with a window manager and a green root window, the demo
// started and showing its start question; each round is F1, the first fullscreen frame, F1 at once, the first
// windowed frame; the demo is left running)
//        vz-bench-open launch TITLE COMMAND...   (starts the command, prints launch_ms once a window of that title
// shows what it draws, then waits for the command, handing it a termination signal)
//        vz-bench-open launch-once TITLE COMMAND...   (the same, then ends the command itself)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

static const char* const kFirstTitle = "VORNAZAVA2006 Demo";
static const char* const kSwitchTitle = "VORNA ZAVA 2006 DEMO";
// How long a key is held: a key let go before the demo's next idle pass is never seen down.
static const double kHoldMs = 80.0;
// Longest wait for one opening.
static const double kLimitMs = 10000.0;
// Rows of the window read on each poll.
static const int kSampleRows = 12;

static Display* display;

// Errors of a window that went away or is not wholly on screen while it is read: that poll simply sees no frame.
static int IgnoreError(Display*, XErrorEvent*) { return 0; }

// Milliseconds on the monotonic clock.
static double NowMs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

// Sleeps for a number of milliseconds.
static void SleepMs(double ms)
{
    timespec pause = {static_cast<time_t>(ms / 1000),
                      static_cast<long>((ms - static_cast<time_t>(ms / 1000) * 1000) * 1e6)};
    nanosleep(&pause, nullptr);
}

// True when the window's name (_NET_WM_NAME, else WM_NAME) is the title.
static bool HasTitle(Window window, const char* title)
{
    static Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* value = nullptr;
    bool same = false;
    if (XGetWindowProperty(display, window, netName, 0, 256, False, AnyPropertyType, &type, &format, &count, &after,
                           &value) == Success &&
        value) {
        same = type != None && std::string(reinterpret_cast<char*>(value), count) == title;
        XFree(value);
        if (type != None)
            return same;
    }
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        same = std::strcmp(name, title) == 0;
        XFree(name);
    }
    return same;
}

// The first window below root (frames included) whose name is the title and that is not `other`, or 0.
static Window FindWindow(Window root, const char* title, Window other)
{
    Window parent, rootReturn, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        if (children[i] != other && HasTitle(children[i], title))
            found = children[i];
        if (!found)
            found = FindWindow(children[i], title, other);
    }
    if (children)
        XFree(children);
    return found;
}

// True when the window is mapped, of the size asked for (0: the screen's, -1: any), and shows a drawn frame: no pixel of the
// green desktop left on the rows read, and some lit.
static bool ShowsFrame(Window window, int width, int height)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    int screenWidth = DisplayWidth(display, DefaultScreen(display));
    int screenHeight = DisplayHeight(display, DefaultScreen(display));
    if (width == 0 && (attributes.width != screenWidth || attributes.height != screenHeight))
        return false;
    if (width > 0 && (attributes.width != width || attributes.height != height))
        return false;
    long lit = 0, total = 0;
    for (int row = 0; row < kSampleRows; ++row) {
        int y = (row * 2 + 1) * attributes.height / (kSampleRows * 2);
        XImage* image = XGetImage(display, window, 0, y, attributes.width, 1, AllPlanes, ZPixmap);
        if (!image)
            return false;
        for (int x = 2; x < attributes.width - 2; x += 2) {
            unsigned long pixel = XGetPixel(image, x, 0);
            int red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
            if (green > 200 && red < 60 && blue < 60) {
                XDestroyImage(image);
                return false;
            }
            lit += (red > 24 || green > 24 || blue > 24) ? 1 : 0;
            ++total;
        }
        XDestroyImage(image);
    }
    return total > 0 && lit * 100 >= total;
}

// Sends a key down (or up) through XTEST.
static void Key(KeySym key, bool down)
{
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), down ? True : False, CurrentTime);
    XFlush(display);
}

// Polls until a window titled `title` other than `previous` shows its first frame at the size asked for; lets the
// key go once it has been held long enough. Returns the window (0 after the limit) and sets its time in `seen`.
static Window WaitForFrame(const char* title, Window previous, int width, int height, KeySym held, double pressed,
                           double* seen)
{
    bool released = false;
    Window root = DefaultRootWindow(display);
    for (;;) {
        double now = NowMs();
        if (!released && now - pressed >= kHoldMs) {
            Key(held, false);
            released = true;
        }
        if (now - pressed > kLimitMs)
            break;
        Window window = FindWindow(root, title, previous);
        if (window && ShowsFrame(window, width, height)) {
            *seen = NowMs();
            while (!released && NowMs() - pressed < kHoldMs)
                SleepMs(1);
            if (!released)
                Key(held, false);
            return window;
        }
        SleepMs(1);
    }
    if (!released)
        Key(held, false);
    return 0;
}

static pid_t launched;  // the command started by the launch form

// Hands a termination to the launched command's process group (SDL shows a message box from a child process of its
// own); a command that does not end within two seconds is killed.
static void PassTermination(int)
{
    kill(-launched, SIGTERM);
    alarm(2);
}

// Kills the launched command's processes that did not end on their termination.
static void KillLaunched(int) { kill(-launched, SIGKILL); }

// Ends the launched command's processes: a termination, then a kill for those that have not ended within two seconds.
static int EndLaunched()
{
    kill(-launched, SIGTERM);
    int status = 0;
    for (double asked = NowMs(); waitpid(launched, &status, WNOHANG) != launched; SleepMs(5))
        if (NowMs() - asked > 2000) {
            kill(-launched, SIGKILL);
            waitpid(launched, &status, 0);
            break;
        }
    kill(-launched, SIGKILL);  // a helper the command left behind
    return 0;
}

// The launch forms: starts the command, times it until a window of the title shows something drawn; then either ends
// it (once) or waits for it, handing it a termination.
static int TimeLaunch(const char* title, char** command, bool once)
{
    // a termination that comes before the command is started waits until it is, so that it reaches the command
    sigset_t ending, before;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGINT);
    sigprocmask(SIG_BLOCK, &ending, &before);
    signal(SIGTERM, PassTermination);
    signal(SIGINT, PassTermination);
    signal(SIGALRM, KillLaunched);
    double started = NowMs();
    launched = fork();
    if (launched == 0) {
        setpgid(0, 0);
        sigprocmask(SIG_SETMASK, &before, nullptr);
        execvp(command[0], command);
        _exit(127);
    }
    if (launched < 0)
        return 2;
    setpgid(launched, launched);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    Window root = DefaultRootWindow(display);
    bool shown = false;
    for (int status = 0; !shown && NowMs() - started < kLimitMs; SleepMs(1)) {
        if (waitpid(launched, &status, WNOHANG) == launched) {
            std::fprintf(stderr, "vz-bench-open: %s ended before its window showed\n", command[0]);
            return 1;
        }
        Window window = FindWindow(root, title, 0);
        shown = window && ShowsFrame(window, -1, -1);
        if (shown) {
            std::printf("launch_ms=%.1f\n", NowMs() - started);
            std::fflush(stdout);
        }
    }
    if (!shown)
        std::fprintf(stderr, "vz-bench-open: no window \"%s\" showed within %.0f ms\n", title, kLimitMs);
    if (once)
        return EndLaunched();
    int status = 0;
    while (waitpid(launched, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

int main(int argc, char** argv)
{
    bool once = argc >= 4 && std::strcmp(argv[1], "launch-once") == 0;
    if (argc >= 4 && (once || std::strcmp(argv[1], "launch") == 0)) {
        display = XOpenDisplay(nullptr);
        if (!display) {
            std::fprintf(stderr, "%s: no X display\n", argv[0]);
            return 2;
        }
        XSetErrorHandler(IgnoreError);
        XSetWindowBackground(display, DefaultRootWindow(display), 0x00FF00);
        XClearWindow(display, DefaultRootWindow(display));
        XSync(display, False);
        return TimeLaunch(argv[2], argv + 3, once);
    }
    if (argc != 3 || (std::strcmp(argv[1], "no") != 0 && std::strcmp(argv[1], "yes") != 0)) {
        std::fprintf(stderr, "usage: %s no|yes ROUNDS | launch[-once] TITLE COMMAND...\n", argv[0]);
        return 2;
    }
    bool fullscreen = std::strcmp(argv[1], "yes") == 0;
    int rounds = std::atoi(argv[2]);
    display = XOpenDisplay(nullptr);
    int event, error, major, minor;
    if (!display || !XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "%s: no X display with XTEST\n", argv[0]);
        return 2;
    }
    XSetErrorHandler(IgnoreError);
    Window root = DefaultRootWindow(display);
    // A green desktop: a window mapped before its first frame still shows it (SDL's windows have no background).
    XSetWindowBackground(display, root, 0x00FF00);
    XClearWindow(display, root);
    XSync(display, False);
    Window box = 0;
    for (double start = NowMs(); !box && NowMs() - start < kLimitMs; SleepMs(20))
        box = FindWindow(root, "Start FullScreen?", 0);
    if (!box) {
        std::fprintf(stderr, "%s: no start question\n", argv[0]);
        return 1;
    }
    SleepMs(300);
    XSetInputFocus(display, box, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    SleepMs(100);

    KeySym answer = fullscreen ? XK_Return : XK_Escape;
    double pressed = NowMs(), seen = 0;
    Key(answer, true);
    Window window = WaitForFrame(kFirstTitle, 0, fullscreen ? 0 : 640, fullscreen ? 0 : 480, answer, pressed, &seen);
    if (!window) {
        std::fprintf(stderr, "%s: no first frame after the answer\n", argv[0]);
        return 1;
    }
    std::printf("start_ms=%.1f\n", seen - pressed);
    std::fflush(stdout);

    for (int round = 0; round < rounds; ++round) {
        SleepMs(700);
        // The first switch goes to the other mode, the second back; the second F1 follows the first frame at once.
        double roundStart = NowMs();
        Key(XK_F1, true);
        Window first = WaitForFrame(kSwitchTitle, window, fullscreen ? 640 : 0, fullscreen ? 480 : 0, XK_F1, roundStart,
                                    &seen);
        if (!first) {
            std::fprintf(stderr, "%s: no frame after the first F1 of round %d\n", argv[0], round + 1);
            return 1;
        }
        double firstSeen = seen;
        double secondPress = NowMs();
        Key(XK_F1, true);
        Window second = WaitForFrame(kSwitchTitle, first, fullscreen ? 0 : 640, fullscreen ? 0 : 480, XK_F1,
                                     secondPress, &seen);
        if (!second) {
            std::fprintf(stderr, "%s: no frame after the second F1 of round %d\n", argv[0], round + 1);
            return 1;
        }
        std::printf("%s=%.1f\n%s=%.1f\nround_trip_ms=%.1f\n", fullscreen ? "to_window_ms" : "to_full_ms",
                    firstSeen - roundStart, fullscreen ? "to_full_ms" : "to_window_ms", seen - secondPress,
                    seen - roundStart);
        std::fflush(stdout);
        window = second;
    }
    XCloseDisplay(display);
    return 0;
}
