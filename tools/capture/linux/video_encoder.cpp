// video_encoder.cpp -- runs ffmpeg as a child with an argument vector and feeds it frames on its standard input and
// their sound on a second pipe from a writer thread, a few frames behind the drawing.
#include "tools/capture/video_encoder.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <vector>

#include "tools/capture/encoder_arguments.h"
#include "tools/capture/frame_pixels.h"
#include "tools/capture/mp4_layout.h"
#include "tools/capture/stop_request.h"
#include "tools/shared/part_file.h"
#include "tools/shared/whole_file.h"

static const char kEncoder[] = "ffmpeg";  // the encoder, looked up on PATH
static const int kSoundFd = 3;            // ffmpeg's descriptor for the sound ("pipe:3")
static const int kPipeBytes = 1 << 20;  // room for a whole frame, so the next one is drawn while ffmpeg takes this one
static const int kStopLookMs = 100;     // how often a wait on ffmpeg looks at the stop request
static const size_t kFramesQueued = 3;  // drawn and not yet written: the next frame is drawn while ffmpeg takes these

static struct {
    std::string finalPath;  // the video's own name
    std::string partPath;   // the hidden file ffmpeg writes into until it has finished
    pid_t child;            // ffmpeg's process id, 0 when it is not running
    int pipe;               // our end of ffmpeg's standard input, -1 when closed
    int sound;              // our end of ffmpeg's sound pipe, -1 when closed
    std::FILE* messages;    // ffmpeg's standard error, an unnamed temporary file; null when none
    int width;              // the frames' size in pixels
    int height;
} video = {"", "", 0, -1, -1, nullptr, 0, 0};

// One frame handed over: its picture as it was read and its sound.
struct QueuedFrame {
    std::vector<unsigned char> picture;
    std::vector<unsigned char> sound;
};

static struct {
    pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t changed = PTHREAD_COND_INITIALIZER;  // a frame was handed over or written, or the writer ended
    pthread_t thread;                                   // the writer, while running is set
    bool running = false;                               // the writer was started and not yet joined
    std::deque<QueuedFrame> waiting;                    // handed over, not yet written, in the frames' order
    std::vector<QueuedFrame> spare;                     // buffers of written frames, for the next ones
    bool ending = false;                                // no frame comes after those waiting
    bool finished = false;                              // the writer has ended: all written, or error set
    long long handedOver = 0;                           // frames handed over since the writer started
    int error = 0;                                      // the error of the write that failed, 0 while none
    std::atomic<bool> quit{false};                      // the writer gives up at once, whatever is waiting
} writer;

static bool StartWriter(std::string* reason);

bool ReserveVideoFile(const std::string& path, std::string* reason)
{
    std::string partPath;
    if (!ReservePartFile(path, &partPath, reason)) {
        *reason = "cannot write the video " + path + ": " + *reason;
        return false;
    }
    video.finalPath = path;
    video.partPath = partPath;
    return true;
}

// The first line ffmpeg wrote to its standard error, which names what went wrong in the system's words ("Error
// writing trailer of ...: No space left on device"); empty when it said nothing.
static std::string EncoderMessage()
{
    if (!video.messages)
        return "";
    std::rewind(video.messages);
    char line[512];
    // indented lines ("    Last message repeated 3 times") only add to the line before them
    while (std::fgets(line, sizeof line, video.messages))
        if (line[0] != ' ' && line[0] != '\n') {
            std::string text = line;
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                text.pop_back();
            return text;
        }
    return "";
}

// Closes one of our pipe ends held in a variable and marks it closed.
static void ClosePipe(int* fd)
{
    if (*fd >= 0)
        close(*fd);
    *fd = -1;
}

// Describes how ffmpeg ended from its wait status; true when it exited with status 0.
static bool DescribeEnd(int status, std::string* how)
{
    if (WIFEXITED(status)) {
        *how = "exited with status " + std::to_string(WEXITSTATUS(status));
        return WEXITSTATUS(status) == 0;
    }
    *how = WIFSIGNALED(status) ? "was ended by signal " + std::to_string(WTERMSIG(status)) : "ended abnormally";
    return false;
}

// Sleeps until ffmpeg may have ended, at most kStopLookMs: woken at its end through a descriptor of its process where
// the system gives one, else after a short nap.
static void AwaitEncoderEnd(int processFd)
{
    if (processFd >= 0) {
        pollfd end = {processFd, POLLIN, 0};
        poll(&end, 1, kStopLookMs);
    } else {
        poll(nullptr, 0, 10);
    }
}

// Waits for ffmpeg to end, looking at the stop request as it waits; true when it exited with status 0. When a stop
// is asked for first, ffmpeg is killed, how says so and stopped is set.
static bool WaitForEncoder(std::string* how, bool* stopped = nullptr)
{
    int status = 0;
    // (glibc 2.36 declares pidfd_open without C linkage, so the system call is made directly)
    int processFd = stopped ? static_cast<int>(syscall(SYS_pidfd_open, video.child, 0)) : -1;
    for (;;) {
        pid_t waited = waitpid(video.child, &status, stopped ? WNOHANG : 0);
        if (waited == video.child)
            break;
        if (waited < 0 && errno != EINTR) {
            video.child = 0;
            *how = std::string("could not be waited for: ") + std::strerror(errno);
            if (processFd >= 0)
                close(processFd);
            return false;
        }
        if (stopped && stopAsked) {
            kill(video.child, SIGKILL);
            *stopped = true;
            stopped = nullptr;  // the wait for the killed ffmpeg is short
            continue;
        }
        if (waited == 0)
            AwaitEncoderEnd(processFd);
    }
    if (processFd >= 0)
        close(processFd);
    video.child = 0;
    return DescribeEnd(status, how);
}

// Makes a pipe whose write end is ours (non-blocking, closed at exec) and whose read end is left for ffmpeg.
static bool MakePipe(int ends[2], std::string* reason)
{
    if (pipe2(ends, O_CLOEXEC) != 0) {
        *reason = std::string("cannot make a pipe for ffmpeg: ") + std::strerror(errno);
        return false;
    }
    fcntl(ends[1], F_SETFL, O_NONBLOCK);
    fcntl(ends[1], F_SETPIPE_SZ, kPipeBytes);
    return true;
}

// In the forked child: the pipes in their places, the default signal handling, death with the capture, then ffmpeg.
// Only calls that are safe after a fork; an exec failure goes back through the report pipe.
[[noreturn]] static void BecomeEncoder(pid_t capture, int frames, int sound, int report, char** arguments)
{
    // a signal to the capture's process group (Ctrl+C) is the capture's to handle: ffmpeg would finish the file
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != capture)
        _exit(127);
    struct sigaction defaults = {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    const int signals[] = {SIGPIPE, SIGINT, SIGTERM};
    for (int signal : signals)
        sigaction(signal, &defaults, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (dup2(frames, STDIN_FILENO) < 0 || dup2(sound, kSoundFd) < 0 ||
        (video.messages && dup2(fileno(video.messages), STDERR_FILENO) < 0))
        _exit(127);
    execvp(kEncoder, arguments);
    int failure = errno;
    ssize_t told = write(report, &failure, sizeof failure);
    (void)told;
    _exit(127);
}

bool StartVideoEncoder(const std::vector<FrameRange>& frames, int width, int height, std::string* reason)
{
    (void)frames;  // the sound comes with each frame
    video.width = width;
    video.height = height;
    std::vector<std::string> words = EncoderArguments(kEncoder, RawSoundInput("pipe:" + std::to_string(kSoundFd)),
                                                      width, height, video.partPath);
    std::vector<char*> arguments;
    for (std::string& word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);

    int picture[2], sound[2], report[2];
    if (!MakePipe(picture, reason))
        return false;
    if (!MakePipe(sound, reason) || pipe2(report, O_CLOEXEC) != 0) {
        if (reason->empty())
            *reason = std::string("cannot make a pipe for ffmpeg: ") + std::strerror(errno);
        close(picture[0]);
        close(picture[1]);
        return false;
    }
    // what ffmpeg says goes into an unnamed file, read back for the reason when the video fails
    video.messages = std::tmpfile();
    pid_t capture = getpid();
    pid_t child = fork();
    if (child == 0)
        BecomeEncoder(capture, picture[0], sound[0], report[1], arguments.data());
    int forkError = errno;
    close(picture[0]);
    close(sound[0]);
    close(report[1]);
    if (child < 0) {
        close(picture[1]);
        close(sound[1]);
        close(report[0]);
        *reason = std::string("ffmpeg could not be started: ") + std::strerror(forkError);
        return false;
    }
    video.child = child;
    video.pipe = picture[1];
    video.sound = sound[1];
    // the report pipe closes at the exec; an error number on it means ffmpeg did not start
    int failure = 0;
    ssize_t got;
    do
        got = read(report[0], &failure, sizeof failure);
    while (got < 0 && errno == EINTR);
    close(report[0]);
    if (got == static_cast<ssize_t>(sizeof failure)) {
        ClosePipe(&video.pipe);
        ClosePipe(&video.sound);
        std::string how;
        WaitForEncoder(&how);
        if (failure == ENOENT)
            *reason = "ffmpeg was not found on PATH; it makes the video (Debian package ffmpeg)";
        else
            *reason = std::string("ffmpeg could not be started: ") + std::strerror(failure);
        return false;
    }
    return StartWriter(reason);
}

// Writes what is left of each buffer to its pipe as ffmpeg takes it, looking at the stop request at least every
// kStopLookMs; 0 when all is written, or the error of the write that failed (ECANCELED for a stop).
static int WriteBoth(const unsigned char* frame, size_t frameBytes, const unsigned char* sound, size_t soundBytes)
{
    const unsigned char* data[2] = {frame, sound};
    size_t left[2] = {frameBytes, soundBytes};
    const int fds[2] = {video.pipe, video.sound};
    while (left[0] > 0 || left[1] > 0) {
        if (stopAsked || writer.quit)
            return ECANCELED;
        pollfd waits[2];
        nfds_t count = 0;
        int which[2];
        for (int i = 0; i < 2; ++i)
            if (left[i] > 0) {
                waits[count] = {fds[i], POLLOUT, 0};
                which[count++] = i;
            }
        int ready = poll(waits, count, kStopLookMs);
        if (ready < 0 && errno != EINTR)
            return errno;
        for (nfds_t k = 0; ready > 0 && k < count; ++k) {
            if (!waits[k].revents)
                continue;
            int i = which[k];
            ssize_t wrote = write(fds[i], data[i], left[i]);
            if (wrote < 0 && errno != EAGAIN && errno != EINTR)
                return errno;
            if (wrote > 0) {
                data[i] += wrote;
                left[i] -= static_cast<size_t>(wrote);
            }
        }
    }
    return 0;
}

// The writer thread: writes the frames handed over to ffmpeg in their order until none is left after the last, a
// write fails or it is told to quit.
static void* WriteFrames(void*)
{
    std::vector<unsigned char> rgb(RgbFrameBytes(video.width, video.height));
    pthread_mutex_lock(&writer.lock);
    for (;;) {
        while (writer.waiting.empty() && !writer.ending && !writer.quit)
            pthread_cond_wait(&writer.changed, &writer.lock);
        if (writer.waiting.empty() || writer.quit)
            break;
        // only this thread takes frames off the queue, so the front stays in place while it is written
        QueuedFrame& frame = writer.waiting.front();
        pthread_mutex_unlock(&writer.lock);
        // turned into ffmpeg's RGB rows here, beside the drawing of the next frames
        ReadPixelsToRgbRows(frame.picture.data(), video.width, video.height, rgb.data());
        int error = WriteBoth(rgb.data(), rgb.size(), frame.sound.data(), frame.sound.size());
        pthread_mutex_lock(&writer.lock);
        writer.spare.push_back(std::move(writer.waiting.front()));
        writer.waiting.pop_front();
        pthread_cond_broadcast(&writer.changed);
        if (error) {
            writer.error = error;
            break;
        }
    }
    writer.finished = true;
    pthread_cond_broadcast(&writer.changed);
    pthread_mutex_unlock(&writer.lock);
    return nullptr;
}

// Starts the writer thread with the stop signals blocked in it, so that they reach the drawing thread; false when
// it cannot be started.
static bool StartWriter(std::string* reason)
{
    writer.waiting.clear();
    writer.ending = writer.finished = false;
    writer.handedOver = 0;
    writer.error = 0;
    writer.quit = false;
    sigset_t stops, before;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, &before);
    int error = pthread_create(&writer.thread, nullptr, WriteFrames, nullptr);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (error != 0) {
        *reason = std::string("the thread that hands the frames to ffmpeg could not be started: ") +
                  std::strerror(error);
        return false;
    }
    writer.running = true;
    return true;
}

// Ends the writer thread at once, whatever it has in hand, and waits for it; harmless when it is not running.
static void StopWriter()
{
    if (!writer.running)
        return;
    pthread_mutex_lock(&writer.lock);
    writer.quit = true;
    pthread_cond_broadcast(&writer.changed);
    pthread_mutex_unlock(&writer.lock);
    pthread_join(writer.thread, nullptr);
    writer.running = false;
    writer.waiting.clear();
}

// Waits, with the writer's lock held, until the condition holds, the writer has ended or a stop is asked for,
// looking at the stop request at least every kStopLookMs; false when it ended for a stop.
template <typename Condition> static bool WaitForWriter(Condition condition)
{
    while (!condition() && !writer.finished && !stopAsked) {
        timespec until;
        clock_gettime(CLOCK_REALTIME, &until);
        until.tv_nsec += kStopLookMs * 1000000L;
        until.tv_sec += until.tv_nsec / 1000000000L;
        until.tv_nsec %= 1000000000L;
        pthread_cond_timedwait(&writer.changed, &writer.lock, &until);
    }
    return !stopAsked;
}

// The reason of a video that ffmpeg cut short, the writer's error given: how ffmpeg ended, and what it said.
static std::string EncoderStopped(int writeError)
{
    StopWriter();
    ClosePipe(&video.pipe);
    ClosePipe(&video.sound);
    std::string how;
    bool stopped = false;
    WaitForEncoder(&how, &stopped);
    std::string reason = "ffmpeg stopped before the video was complete (it " + how + "; " + std::strerror(writeError) +
                         ")";
    std::string said = EncoderMessage();
    if (!said.empty())
        reason += ": " + said;
    return reason;
}

// The writer's end, with its lock held: 0 while it goes on, else the error of the write that ended it.
static int WriterError() { return !writer.finished ? 0 : writer.error ? writer.error : EPIPE; }

// True, with the reason, when a wait on the writer was cut short by a stop or the writer ended with an error.
static bool HandOffFailed(bool asked, int writeError, std::string* reason)
{
    if (!asked || writeError == ECANCELED)
        *reason = "stopped";
    else if (writeError != 0)
        *reason = EncoderStopped(writeError);
    return !asked || writeError != 0;
}

bool SendVideoFrame(const unsigned char* read, size_t bytes, const unsigned char* sound, size_t soundBytes,
                    std::string* reason)
{
    pthread_mutex_lock(&writer.lock);
    bool asked = WaitForWriter([] { return writer.waiting.size() < kFramesQueued; });
    int writeError = WriterError();
    QueuedFrame frame;
    if (asked && !writeError && !writer.spare.empty()) {
        frame = std::move(writer.spare.back());
        writer.spare.pop_back();
    }
    pthread_mutex_unlock(&writer.lock);
    if (HandOffFailed(asked, writeError, reason))
        return false;
    // copied outside the lock, into a buffer of an earlier frame, while the writer goes on
    frame.picture.assign(read, read + bytes);
    frame.sound.assign(sound, sound + soundBytes);
    pthread_mutex_lock(&writer.lock);
    writer.waiting.push_back(std::move(frame));
    pthread_cond_broadcast(&writer.changed);
    // the first frame is written before the drawing goes on, so that an ffmpeg that ended at its start is reported
    // before any frame is counted as done
    if (++writer.handedOver == 1) {
        asked = WaitForWriter([] { return writer.waiting.empty(); });
        writeError = WriterError();
    }
    pthread_mutex_unlock(&writer.lock);
    return !HandOffFailed(asked, writeError, reason);
}

bool FinishVideoEncoder(std::string* reason)
{
    // the frames in hand go to ffmpeg first
    pthread_mutex_lock(&writer.lock);
    writer.ending = true;
    pthread_cond_broadcast(&writer.changed);
    bool asked = WaitForWriter([] { return false; });
    int writeError = writer.error;
    pthread_mutex_unlock(&writer.lock);
    if (HandOffFailed(asked, writeError, reason))
        return false;
    StopWriter();
    ClosePipe(&video.pipe);
    ClosePipe(&video.sound);
    std::string how;
    bool stopped = false;
    bool exited = WaitForEncoder(&how, &stopped);
    if (stopped) {
        *reason = "stopped";
        return false;
    }
    std::string said = EncoderMessage();
    std::string problem;
    // ffmpeg may end with status 0 after it failed to write the file's end: its words and the file itself decide
    if (!exited || !said.empty() || !Mp4IsComplete(video.partPath, &problem)) {
        *reason = "cannot write the video " + video.finalPath + ": ffmpeg failed (it " + how + ")";
        if (!said.empty())
            *reason += ": " + said;
        else if (!problem.empty())
            *reason += ": the file " + problem;
        return false;
    }
    std::string why;
    if (!CommitFileBeside(video.partPath, video.finalPath, &why)) {
        video.partPath.clear();
        *reason = "cannot write the video " + video.finalPath + ": " + why;
        return false;
    }
    video.partPath.clear();
    return true;
}

void DiscardVideo()
{
    // killed, not asked: ffmpeg asked to end would first finish the file it has; the writer's wait ends with it
    if (video.child > 0)
        kill(video.child, SIGKILL);
    StopWriter();
    ClosePipe(&video.pipe);
    ClosePipe(&video.sound);
    if (video.child > 0) {
        std::string how;
        WaitForEncoder(&how);
    }
    if (!video.partPath.empty()) {
        unlink(video.partPath.c_str());
        video.partPath.clear();
    }
    if (video.messages) {
        std::fclose(video.messages);
        video.messages = nullptr;
    }
}
