// video_encoder_windows.cpp -- on Windows: renders the listed frames' sound into a WAV file in a private folder,
// starts ffmpeg.exe from PATH as a child (no command shell in between) and feeds it frames through a pipe on its
// standard input.
//
// LIMITATIONS: the sound goes to ffmpeg as a whole file made before the first frame, not frame by frame; a stop is
// looked at between the pieces of a frame, so an ffmpeg that takes nothing holds the capture until it ends.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "data/data_files.h"
#include "tools/capture/encoder_arguments.h"
#include "tools/capture/frame_pixels.h"
#include "tools/capture/mp4_layout.h"
#include "tools/capture/stop_request.h"
#include "tools/capture/windows/temp_folder.h"
#include "tools/capture/tune_audio.h"
#include "tools/shared/part_file.h"
#include "tools/shared/whole_file.h"
#include "tools/capture/video_encoder.h"
#include "windows_error.h"

static const char kEncoder[] = "ffmpeg.exe";  // the encoder, looked up in the folders of PATH
// room for a whole frame, so the next one is drawn while ffmpeg takes this one
static const DWORD kPipeBytes = 1 << 20;
static const DWORD kWritePiece = 1 << 16;  // a frame goes in pieces of this size, with a look at the stop between them

static struct {
    std::string finalPath;   // the video's own name
    std::string partPath;    // the hidden file ffmpeg writes into until it has finished
    HANDLE process;          // ffmpeg's process, null when it is not running
    HANDLE pipe;             // our end of ffmpeg's standard input, null when closed
    std::string tuneFolder;  // the private folder of the sound's WAV file, empty when none
    int width;               // the frames' size in pixels
    int height;
    std::vector<unsigned char> rgb;  // the frame being written, as ffmpeg takes it
} video = {"", "", nullptr, nullptr, "", 0, 0, {}};

// Removes the sound's WAV file and its folder, if they were made.
static void RemoveTuneFolder()
{
    if (video.tuneFolder.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(video.tuneFolder, ignored);
    video.tuneFolder.clear();
}

bool ReserveVideoFile(const std::string& path, std::string* reason)
{
    std::string partPath;
    if (!ReservePartFile(path, &partPath, reason)) {
        *reason = "cannot write the video " + path + ": " + *reason;
        return false;
    }
    SetFileAttributesA(partPath.c_str(), FILE_ATTRIBUTE_HIDDEN);
    video.finalPath = path;
    video.partPath = partPath;
    return true;
}

// One word of a command line, quoted so that the C runtime's argument splitting gives it back unchanged.
static std::string QuoteWord(const std::string& word)
{
    if (!word.empty() && word.find_first_of(" \t\n\v\"") == std::string::npos)
        return word;
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (char c : word) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // backslashes are literal except before a quote, where each must be doubled and the quote escaped
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        quoted.push_back(c);
    }
    quoted.append(2 * backslashes, '\\');
    quoted.push_back('"');
    return quoted;
}

// The full path of the encoder in the first folder of PATH that holds it, or an empty text.
static std::string FindOnPath(const char* program)
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    size_t at = 0;
    while (at <= folders.size()) {
        size_t end = folders.find(';', at);
        if (end == std::string::npos)
            end = folders.size();
        std::string folder = folders.substr(at, end - at);
        folder.erase(std::remove(folder.begin(), folder.end(), '"'), folder.end());
        at = end + 1;
        if (folder.empty())
            continue;
        std::string candidate = (std::filesystem::path(folder) / program).string();
        DWORD attributes = GetFileAttributesA(candidate.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            return candidate;
    }
    return "";
}

// Closes a handle held in a variable and clears the variable.
static void CloseHeld(HANDLE* handle)
{
    if (*handle)
        CloseHandle(*handle);
    *handle = nullptr;
}

// Waits for ffmpeg to end and describes how it ended; true when it exited with status 0. With stopped given, a stop
// asked for meanwhile ends ffmpeg at once and sets it.
static bool WaitForEncoder(std::string* how, bool* stopped = nullptr)
{
    DWORD waited;
    while ((waited = WaitForSingleObject(video.process, 100)) == WAIT_TIMEOUT)
        if (stopped && stopAsked && !*stopped) {
            TerminateProcess(video.process, 1);
            *stopped = true;
        }
    DWORD status = 1;
    bool ended = waited == WAIT_OBJECT_0 && GetExitCodeProcess(video.process, &status);
    DWORD failure = GetLastError();
    CloseHeld(&video.process);
    if (!ended) {
        *how = "could not be waited for: " + WindowsErrorText(failure);
        return false;
    }
    *how = "exited with status " + std::to_string(status);
    return status == 0;
}

bool StartVideoEncoder(const std::vector<FrameRange>& frames, int width, int height, std::string* reason)
{
    video.width = width;
    video.height = height;
    std::string program = FindOnPath(kEncoder);
    if (program.empty()) {
        *reason = "ffmpeg.exe was not found on PATH; it makes the video (the PNG files need no ffmpeg)";
        return false;
    }
    if (!MakeTempFolder("vornazava-capture", &video.tuneFolder, reason)) {
        *reason = "the tune: " + *reason;
        return false;
    }
    std::string wavPath = (std::filesystem::path(video.tuneFolder) / "tune.wav").string();
    if (!WriteTuneWav(kTuneFile, frames, wavPath, reason, &stopAsked))
        return false;
    std::string commandLine;
    for (const std::string& word : EncoderArguments("ffmpeg", WavSoundInput(wavPath), width, height, video.partPath))
        commandLine += (commandLine.empty() ? "" : " ") + QuoteWord(word);
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');

    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    HANDLE childEnd = nullptr, ourEnd = nullptr;
    if (!CreatePipe(&childEnd, &ourEnd, &inherited, kPipeBytes)) {
        *reason = "cannot make a pipe for ffmpeg: " + WindowsErrorText(GetLastError());
        return false;
    }
    SetHandleInformation(ourEnd, HANDLE_FLAG_INHERIT, 0);
    HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
    HANDLE childErrors = nullptr;
    if (errors && errors != INVALID_HANDLE_VALUE)
        DuplicateHandle(GetCurrentProcess(), errors, GetCurrentProcess(), &childErrors, 0, TRUE, DUPLICATE_SAME_ACCESS);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childEnd;
    startup.hStdOutput = childErrors;
    startup.hStdError = childErrors;
    PROCESS_INFORMATION child = {};
    bool started = CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                                  &child);
    DWORD failure = GetLastError();
    CloseHeld(&childEnd);
    CloseHeld(&childErrors);
    if (!started) {
        CloseHeld(&ourEnd);
        *reason = "ffmpeg could not be started from " + program + ": " + WindowsErrorText(failure);
        return false;
    }
    CloseHandle(child.hThread);
    video.process = child.hProcess;
    video.pipe = ourEnd;
    return true;
}

bool SendVideoFrame(const unsigned char* read, size_t readBytes, const unsigned char* sound, size_t soundBytes,
                    std::string* reason)
{
    (void)readBytes;  // a whole frame of the size ffmpeg was started with
    (void)sound;      // ffmpeg has the whole sound in its WAV file already
    (void)soundBytes;
    video.rgb.resize(RgbFrameBytes(video.width, video.height));
    ReadPixelsToRgbRows(read, video.width, video.height, video.rgb.data());
    const unsigned char* rgb = video.rgb.data();
    size_t bytes = video.rgb.size();
    size_t sent = 0;
    while (sent < bytes) {
        if (stopAsked) {
            *reason = "stopped";
            return false;
        }
        DWORD wrote = 0;
        DWORD piece = static_cast<DWORD>(bytes - sent < kWritePiece ? bytes - sent : kWritePiece);
        if (!WriteFile(video.pipe, rgb + sent, piece, &wrote, nullptr)) {
            DWORD writeError = GetLastError();
            CloseHeld(&video.pipe);
            std::string how;
            WaitForEncoder(&how);
            *reason = "ffmpeg stopped before the video was complete (it " + how + "; " + WindowsErrorText(writeError) +
                      ")";
            return false;
        }
        sent += wrote;
    }
    return true;
}

bool FinishVideoEncoder(std::string* reason)
{
    CloseHeld(&video.pipe);
    std::string how;
    std::string problem;
    bool stopped = false;
    bool exited = WaitForEncoder(&how, &stopped);
    if (stopped) {
        *reason = "stopped";
        return false;
    }
    if (!exited || !Mp4IsComplete(video.partPath, &problem)) {
        *reason = "cannot write the video " + video.finalPath + ": ffmpeg failed (it " + how + ")";
        if (!problem.empty())
            *reason += ": the file " + problem;
        return false;
    }
    SetFileAttributesA(video.partPath.c_str(), FILE_ATTRIBUTE_NORMAL);
    std::string why;
    if (!OutputMayBeReplaced(video.finalPath, &why)) {
        *reason = "cannot write the video " + video.finalPath + ": " + why;
        return false;
    }
    if (!MoveFileExA(video.partPath.c_str(), video.finalPath.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        *reason = "cannot write the video " + video.finalPath + ": " + WindowsErrorText(GetLastError());
        return false;
    }
    video.partPath.clear();
    return true;
}

void DiscardVideo()
{
    CloseHeld(&video.pipe);
    if (video.process) {
        TerminateProcess(video.process, 1);
        std::string how;
        WaitForEncoder(&how);
    }
    if (!video.partPath.empty()) {
        SetFileAttributesA(video.partPath.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(video.partPath.c_str());
        video.partPath.clear();
    }
    RemoveTuneFolder();
}
