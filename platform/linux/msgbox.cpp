// msgbox.cpp -- modal message boxes of the Win32 subset, as SDL message boxes (Yes or OK on Return, No on Escape).
//
// LIMITATIONS: no window procedure runs while a box is open (the box has its own event loop); a box closed by its
// close button answers No (or OK); where no box can be shown at all, the caption and text go to standard error and
// the box answers with its first button. SDL shows a box from a helper process (a forked copy on X11, zenity on
// Wayland): the helper dies with the program, and SIGTERM or SIGINT while a box is open closes it.
#include <SDL.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/linux/layer.h"
#include "platform/seam_checks.h"
#include "platform/subset_checks.h"

// How long a failed box waits for a display server that went away to close the program's own connection, in ms.
static const int kServerGoneWait = 1000;

// The box being shown and its helper process; read by the fork handlers and the signal handler.
static struct {
    volatile sig_atomic_t open;     // SDL is showing a box: a fork now makes its helper
    volatile sig_atomic_t ending;   // SIGTERM or SIGINT came while it was shown (the signal), 0 when none
    volatile pid_t helper;          // the helper process of the box, 0 until it is known
    bool helperIsZenity;            // the helper is zenity (no X server): its own messages are not the program's
    std::FILE* zenityWords;         // what zenity says on its standard error, kept out of the program's; null when none
    pid_t program;                  // our own process id, taken when the box opens
    int helperPipe[2];              // a new helper hands its id to the program through this pipe
    sigset_t maskBeforeFork;        // the signal mask from before the fork
    bool forkHandlersSet;           // pthread_atfork has been called
    struct sigaction previousTerm;  // the SIGTERM handler from before the box (SDL's quit request)
    struct sigaction previousInt;   // the SIGINT handler from before the box
} box;

// Before a helper is forked: holds back the signals that close the box until the helper's id is known.
static void BeforeFork()
{
    if (!box.open)
        return;
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGTERM);
    sigaddset(&held, SIGINT);
    pthread_sigmask(SIG_BLOCK, &held, &box.maskBeforeFork);
    if (pipe(box.helperPipe) != 0)
        box.helperPipe[0] = box.helperPipe[1] = -1;
}

// In the new helper: the default action for the signals that end a program, and death with the program.
static void InHelper()
{
    if (!box.open)
        return;
    const int endings[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
    for (int signal : endings)
        ::signal(signal, SIG_DFL);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // the program may have died before the request above, or been asked to end before the fork
    if (getppid() != box.program || box.ending)
        _exit(1);
    if (box.helperPipe[1] >= 0) {
        pid_t self = getpid();
        ssize_t written = write(box.helperPipe[1], &self, sizeof self);
        (void)written;
        close(box.helperPipe[0]);
        close(box.helperPipe[1]);
    }
    // zenity's complaints (such as a compositor that went away under it) would stand beside the program's own line:
    // they go into a file of their own, read back to tell a box that could not be shown from one that was closed
    if (box.helperIsZenity) {
        int quiet = box.zenityWords ? dup(fileno(box.zenityWords)) : open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (quiet >= 0) {
            dup2(quiet, STDERR_FILENO);
            close(quiet);
        }
    }
    pthread_sigmask(SIG_SETMASK, &box.maskBeforeFork, nullptr);
    // the box SDL draws itself gets the program's icon as the window has it
    if (!box.helperIsZenity)
        LayerWatchBoxIcon();
}

// In the program after the fork: keeps the helper's id, then lets the held-back signals in.
static void AfterForkInProgram()
{
    if (!box.open)
        return;
    if (box.helperPipe[0] >= 0) {
        close(box.helperPipe[1]);
        pid_t helper = 0;
        ssize_t got;
        do
            got = read(box.helperPipe[0], &helper, sizeof helper);
        while (got < 0 && errno == EINTR);
        close(box.helperPipe[0]);
        if (got == static_cast<ssize_t>(sizeof helper))
            box.helper = helper;
    }
    pthread_sigmask(SIG_SETMASK, &box.maskBeforeFork, nullptr);
}

// SIGTERM or SIGINT while a box is shown: notes it and ends the helper, so that SDL returns from the box.
static void CloseBoxOnSignal(int signal)
{
    box.ending = signal;
    LayerStartEndingDeadline(signal);
    if (box.helper > 0)
        kill(box.helper, SIGKILL);
}

// Shows the box through SDL with the signal and fork handling around it; SDL's result and the button pressed.
static int ShowSdlBox(const SDL_MessageBoxData* data, int* pressed)
{
    if (!box.forkHandlersSet) {
        box.forkHandlersSet = true;
        pthread_atfork(BeforeFork, AfterForkInProgram, InHelper);
    }
    box.program = getpid();
    box.helper = 0;
    box.helperIsZenity = !SDL_getenv("DISPLAY");
    box.zenityWords = box.helperIsZenity ? std::tmpfile() : nullptr;
    box.ending = 0;
    if (!box.helperIsZenity)
        LayerPrepareBoxIcon(data->title, data->window);
    struct sigaction closing = {};
    closing.sa_handler = CloseBoxOnSignal;
    closing.sa_flags = SA_RESTART;
    sigemptyset(&closing.sa_mask);
    sigaction(SIGTERM, &closing, &box.previousTerm);
    sigaction(SIGINT, &closing, &box.previousInt);
    box.open = 1;
    int result = SDL_ShowMessageBox(data, pressed);
    box.open = 0;
    sigaction(SIGTERM, &box.previousTerm, nullptr);
    sigaction(SIGINT, &box.previousInt, nullptr);
    box.helper = 0;
    return result;
}

// True when a Wayland compositor answers on WAYLAND_DISPLAY (a name in XDG_RUNTIME_DIR, or a full path).
static bool WaylandDisplayAnswers()
{
    const char* name = SDL_getenv("WAYLAND_DISPLAY");
    const char* folder = SDL_getenv("XDG_RUNTIME_DIR");
    if (!name || !*name || (name[0] != '/' && !folder))
        return false;
    std::string path = name[0] == '/' ? name : std::string(folder) + "/" + name;
    sockaddr_un address = {};
    if (path.size() >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool answers = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return answers;
}

// True when zenity said on its standard error that it could not open the display, and forgets what it said.
static bool ZenityCouldNotOpenDisplay()
{
    if (!box.zenityWords)
        return false;
    std::string said;
    char piece[512];
    std::rewind(box.zenityWords);
    for (size_t got; (got = std::fread(piece, 1, sizeof piece, box.zenityWords)) > 0 && said.size() < 65536;)
        said.append(piece, got);
    std::fclose(box.zenityWords);
    box.zenityWords = nullptr;
    return said.find("cannot open display") != std::string::npos;
}

// True when a box that SDL reported as shown with no button pressed went to zenity and zenity found no display. zenity
// (SDL's boxes when there is no X server) prints on its standard output nothing for Escape or its close button, and
// nothing either when it cannot show the box; the two are told apart by asking the compositor and by what zenity said
// on its standard error (GTK may refuse a compositor that answers, for one without XDG_RUNTIME_DIR).
static bool ZenityFoundNoDisplay(bool zenityRefused)
{
    return !SDL_getenv("DISPLAY") && (zenityRefused || !WaylandDisplayAnswers());
}

// Shows an SDL message box (Yes or OK on Return, No on Escape; the close button answers No or OK); with no display
// the caption and text go to standard error and the first button is the answer.
int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    const UINT buttons = type & 0xF;
    const UINT icon = type & 0xF0;
    int answer = 0;
    if (BoxAnsweredUnshown(owner, text, caption, type, &answer))
        return answer;

    SDL_MessageBoxButtonData choices[2];
    int count = 0;
    if (buttons == MB_YESNO) {
        choices[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"};
        choices[count++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"};
    } else {
        choices[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK,
                            "OK"};
    }
    // what a box closed without a button answers: No, or OK
    const int closedAnswer = choices[count - 1].buttonid;
    Uint32 flags = SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    if (icon == MB_ICONSTOP)
        flags |= SDL_MESSAGEBOX_ERROR;
    else if (icon == MB_ICONEXCLAMATION)
        flags |= SDL_MESSAGEBOX_WARNING;
    else
        flags |= SDL_MESSAGEBOX_INFORMATION;

    SDL_MessageBoxData data = {};
    data.flags = flags;
    data.window = (owner && LayerIsLiveWindow(owner) && owner->native) ? owner->native : nullptr;
    data.title = caption ? caption : "";
    data.message = text ? text : "";
    data.numbuttons = count;
    data.buttons = choices;
    int pressed = -1;
    int shown = -1;
    if (SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY"))
        shown = ShowSdlBox(&data, &pressed);
    bool zenityRefused = ZenityCouldNotOpenDisplay();
    if (box.ending) {
        // the viewer asked the program to end while the box was up: before any window exists there is nothing to
        // close, so the program ends here as a quit does; otherwise the window gets the quit request
        if (!LayerAnyWindow())
            std::exit(0);
        box.ending = 0;
        SDL_Event quit = {};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        return closedAnswer;
    }
    if (shown == 0 && (pressed >= 0 || !ZenityFoundNoDisplay(zenityRefused)))
        return pressed >= 0 ? pressed : closedAnswer;
    // a box fails when its display has just gone; the server then closes the program's own connection too, in its
    // own time
    LayerEndIfDisplayLost(kServerGoneWait, nullptr);
    std::fprintf(stderr, "%s: %s\n", data.title, data.message);
    // a question nobody could see is answered by its first button, and the line says which
    if (count > 1)
        std::fprintf(stderr, "(no box could be shown: the answer is %s)\n", choices[0].text);
    std::fflush(stderr);
    return choices[0].buttonid;
}
