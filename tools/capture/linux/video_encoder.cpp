// video_encoder.cpp -- runs ffmpeg as a child with an argument vector and feeds it frames through a pipe.
#include "tools/capture/video_encoder.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "tools/capture/encoder_arguments.h"
#include "tools/capture/mp4_layout.h"
#include "tools/shared/part_file.h"
#include "tools/shared/whole_file.h"

extern char** environ;  // the environment ffmpeg inherits

static const char kEncoder[] = "ffmpeg";  // the encoder, looked up on PATH
static const int kPipeBytes = 1 << 20;  // room for a whole frame, so the next one is drawn while ffmpeg takes this one

static struct {
    std::string finalPath;  // the video's own name
    std::string partPath;   // the hidden file ffmpeg writes into until it has finished
    pid_t child;            // ffmpeg's process id, 0 when it is not running
    int pipe;               // our end of ffmpeg's standard input, -1 when closed
    std::FILE* messages;    // ffmpeg's standard error, an unnamed temporary file; null when none
} video = {"", "", 0, -1, nullptr};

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

// Waits for ffmpeg to end and describes how it ended; true when it exited with status 0.
static bool WaitForEncoder(std::string* how)
{
    int status = 0;
    pid_t waited;
    do
        waited = waitpid(video.child, &status, 0);
    while (waited < 0 && errno == EINTR);
    video.child = 0;
    if (waited < 0) {
        *how = std::string("could not be waited for: ") + std::strerror(errno);
        return false;
    }
    if (WIFEXITED(status)) {
        *how = "exited with status " + std::to_string(WEXITSTATUS(status));
        return WEXITSTATUS(status) == 0;
    }
    *how = WIFSIGNALED(status) ? "was ended by signal " + std::to_string(WTERMSIG(status)) : "ended abnormally";
    return false;
}

bool StartVideoEncoder(const std::string& wavPath, int width, int height, std::string* reason)
{
    std::vector<std::string> words = EncoderArguments(kEncoder, wavPath, width, height, video.partPath);
    std::vector<char*> arguments;
    for (std::string& word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);

    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        *reason = std::string("cannot make a pipe for ffmpeg: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    // what ffmpeg says goes into an unnamed file, read back for the reason when the video fails
    video.messages = std::tmpfile();
    if (video.messages)
        posix_spawn_file_actions_adddup2(&actions, fileno(video.messages), STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t child = 0;
    int failure = posix_spawnp(&child, kEncoder, &actions, &attributes, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(ends[0]);
    if (failure != 0) {
        close(ends[1]);
        if (failure == ENOENT)
            *reason = "ffmpeg was not found on PATH; it makes the video (Debian package ffmpeg)";
        else
            *reason = std::string("ffmpeg could not be started: ") + std::strerror(failure);
        return false;
    }
    video.child = child;
    video.pipe = ends[1];
    fcntl(video.pipe, F_SETPIPE_SZ, kPipeBytes);
    return true;
}

bool SendVideoFrame(const unsigned char* rgb, size_t bytes, std::string* reason)
{
    size_t sent = 0;
    while (sent < bytes) {
        ssize_t wrote = write(video.pipe, rgb + sent, bytes - sent);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0) {
            int writeError = errno;
            close(video.pipe);
            video.pipe = -1;
            std::string how;
            WaitForEncoder(&how);
            *reason = "ffmpeg stopped before the video was complete (it " + how + "; " + std::strerror(writeError) +
                      ")";
            std::string said = EncoderMessage();
            if (!said.empty())
                *reason += ": " + said;
            return false;
        }
        sent += static_cast<size_t>(wrote);
    }
    return true;
}

bool FinishVideoEncoder(std::string* reason)
{
    close(video.pipe);
    video.pipe = -1;
    std::string how;
    bool exited = WaitForEncoder(&how);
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
    if (video.pipe >= 0) {
        close(video.pipe);
        video.pipe = -1;
    }
    if (video.child > 0) {
        kill(video.child, SIGTERM);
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
