// ending_deadline.cpp -- a termination signal ends the program within two seconds whatever the display does: the
// signal still asks the program to quit as SDL has it (the window procedure's way out, which puts everything back),
// and a thread of ours ends the process once that way has not ended it in time, for a display server that stopped
// answering holds it for good (in XGetGeometry, the driver's swap or the teardown).
//
// LIMITATIONS: X11 and Wayland alike; the thread lives until the process ends. What the quit had not put back by
// then is left to the system: the kernel closes the sound device and the server drops the windows with the
// connection (the fullscreen mode is only a window that covers the screen).
#include <SDL.h>
#include <errno.h>
#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/linux/layer.h"
#include "platform/linux/tool_switches.h"

static const long kGraceNanoseconds = 1500000000L;  // how long the program's own quit may take after the signal

static struct {
    bool wanted;                    // the demo's start-up asked for the deadline (the tools keep their own signals)
    bool armed;                     // the handlers and the thread are in place
    sem_t started;                  // posted by the first termination signal
    volatile sig_atomic_t signal;   // that signal, 0 until one came
    pid_t program;                  // the process that armed it (a box's forked helper is another)
    struct sigaction previousTerm;  // SDL's handlers, which turn the signals into the quit request
    struct sigaction previousInt;
} deadline;

void LayerStartEndingDeadline(int signal)
{
    if (!deadline.armed || deadline.signal || getpid() != deadline.program)
        return;
    deadline.signal = signal;
    sem_post(&deadline.started);
}

// Runs the handler that was there before ours, as the signal would have.
static void RunPrevious(const struct sigaction& previous, int signal)
{
    if (previous.sa_flags & SA_SIGINFO) {
        if (previous.sa_sigaction)
            previous.sa_sigaction(signal, nullptr, nullptr);
    } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN && previous.sa_handler) {
        previous.sa_handler(signal);
    }
}

// SIGTERM or SIGINT: the quit request as before, and the deadline starts.
static void OnEndingSignal(int signal)
{
    int saved = errno;
    RunPrevious(signal == SIGTERM ? deadline.previousTerm : deadline.previousInt, signal);
    LayerStartEndingDeadline(signal);
    errno = saved;
}

// The thread: waits for the signal, gives the program's own quit its time, then ends the process with the status a
// quit has, saying why.
static void* EndWhenDue(void*)
{
    while (sem_wait(&deadline.started) != 0 && errno == EINTR) {
    }
    struct timespec rest = {kGraceNanoseconds / 1000000000L, kGraceNanoseconds % 1000000000L};
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
    std::string line = std::string(program_invocation_short_name) +
                       ": the display did not answer after the request to end; ending without it\n";
    ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
    (void)ignored;
    _exit(0);
}

void LayerWantEndingDeadline() { deadline.wanted = true; }

void LayerArmEndingDeadline()
{
    if (!deadline.wanted || deadline.armed)
        return;
    if (sem_init(&deadline.started, 0, 0) != 0)
        return;
    deadline.program = getpid();
    // the thread takes no signals: they reach the program's own threads as before
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    pthread_t thread;
    bool made = pthread_create(&thread, nullptr, EndWhenDue, nullptr) == 0;
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (!made)
        return;
    pthread_detach(thread);
    deadline.armed = true;
    struct sigaction ours = {};
    ours.sa_handler = OnEndingSignal;
    sigemptyset(&ours.sa_mask);
    sigaction(SIGTERM, &ours, &deadline.previousTerm);
    sigaction(SIGINT, &ours, &deadline.previousInt);
}
