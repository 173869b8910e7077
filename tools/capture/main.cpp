// main.cpp -- vornazava-capture: draws the demo's frames off-screen with the demo's own scene code and writes them
// as PNG files and as an MP4 video with the tune.
#include <GL/gl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "capture_context.h"
#include "capture_system.h"
#include "data/data_files.h"
#include "frame_pixels.h"
#include "options.h"
#include "png_frame.h"
#include "png_workers.h"
#include "progress.h"
#include "renderer_threads.h"
#include "scene/frame.h"
#include "scene/setup.h"
#include "stop_request.h"
#include "tune_audio.h"
#include "video_encoder.h"

static const int kWidth = 640;   // the demo's picture width
static const int kHeight = 480;  // and height

#ifndef VZ_INSTALLED_DATA_DIR
#define VZ_INSTALLED_DATA_DIR ""  // a build tree's capture reads the working directory
#endif
// Where an installed capture finds the data when no --data is given.
static const char kInstalledDataFolder[] = VZ_INSTALLED_DATA_DIR;

volatile std::sig_atomic_t stopAsked;  // the interrupt or termination signal that arrived, 0 while none

// Notes that the user asked the capture to stop; the frame loop ends after the frame in hand, and every wait on
// ffmpeg gives up.
static void AskStop(int signal) { stopAsked = signal; }

// Removes everything unfinished at any exit: the video's hidden file, a running ffmpeg, the tune's module.
static void CleanUp()
{
    StopPngWorkers();
    DiscardVideo();
    CloseTune();
}

// Prints an error in the tool's name and returns the failure status.
static int Fail(const std::string& text)
{
    EndProgress();
    std::fprintf(stderr, "vornazava-capture: %s\n", text.c_str());
    CloseCaptureContext();
    CleanUp();
    return 1;
}

// True when the path names a regular file that can be read.
static bool IsReadableFile(const char* path)
{
    struct stat info;
    return stat(path, &info) == 0 && S_ISREG(info.st_mode) && access(path, R_OK) == 0;
}

// Checks that the data files the run needs are in the working directory; false with a reason naming the first missing.
static bool FindDataFiles(bool needTune, std::string* reason)
{
    // the pictures the scene loads, after the tune in the list
    std::vector<const char*> needed(std::begin(kDataFiles) + (needTune ? 0 : 1), std::end(kDataFiles));
    for (const char* file : needed)
        if (!IsReadableFile(file)) {
            std::error_code ignored;
            *reason = std::string("the data file ") + file + " is missing from " +
                      std::filesystem::current_path(ignored).string() +
                      " (run the capture in the folder that `make assets` fills, build/run, or name it with --data)";
            return false;
        }
    return true;
}

// Makes the PNG folder if needed and proves that files can be made in it; false with a reason otherwise.
static bool PreparePngFolder(const std::string& folder, std::string* reason)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder, error)) {
        *reason = "cannot write PNG files into " + folder + ": " + (error ? error.message() : "not a folder");
        return false;
    }
    std::string probe = (std::filesystem::path(folder) / ".vornazava-capture.XXXXXX").string();
    std::vector<char> name(probe.begin(), probe.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) {
        *reason = "cannot write PNG files into " + folder + ": " + std::strerror(errno);
        return false;
    }
    close(fd);
    unlink(name.data());
    return true;
}

// Ends a run that was asked to stop: says where it stopped and which files were finished, and returns the failure
// status.
static int Stop(const std::string& where, bool wantPng, long long listed, bool wantVideo)
{
    StopPngWorkers();  // the frames being encoded are finished, whole, first
    std::string finished;
    if (wantPng)
        finished = std::to_string(PngFramesWritten()) + " of " + std::to_string(listed) +
                   " PNG files were finished, each one whole";
    if (wantVideo)
        finished += std::string(finished.empty() ? "" : "; ") + "the video was not finished and nothing of it is left";
    return Fail("stopped " + where + " (" + (stopAsked == SIGINT ? "interrupted" : "asked to end") + "); " + finished);
}

// Turns the output paths into absolute ones and moves into the data folder, where the scene reads its pictures;
// false with a reason when the folder cannot be entered.
static bool EnterDataFolder(CaptureOptions* options, std::string* reason)
{
    std::string folder = options->dataFolder.empty() ? kInstalledDataFolder : options->dataFolder;
    if (folder.empty())
        return true;
    std::error_code error;
    for (std::string* output : {&options->pngFolder, &options->videoFile})
        if (!output->empty())
            *output = std::filesystem::absolute(*output, error).string();
    if (error || chdir(folder.c_str()) != 0) {
        *reason = "cannot read the data folder " + folder + ": " + (error ? error.message() : std::strerror(errno));
        return false;
    }
    return true;
}

int main(int argc, char** argv)
{
    CaptureOptions options;
    std::string reason;
    if (!ParseCaptureOptions(argc, argv, &options, &reason)) {
        std::fprintf(stderr, "vornazava-capture: %s\n%s", reason.c_str(), CaptureUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(CaptureUsage(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("vornazava-capture %s\n", VZ_VERSION);
        return 0;
    }
    bool wantVideo = !options.videoFile.empty();
    bool wantPng = !options.pngFolder.empty();

    std::atexit(CleanUp);
    CatchStopSignals(AskStop);

    if (!EnterDataFolder(&options, &reason) || !FindDataFiles(wantVideo, &reason))
        return Fail(reason);
    long long listed = CountFrames(options.frames);
    if (wantVideo && !ReserveVideoFile(options.videoFile, &reason))
        return Fail(reason);
    // ffmpeg loads its libraries and opens its encoder while the context, the pictures and the tune are made ready
    if (wantVideo && !StartVideoEncoder(options.frames, kWidth, kHeight, &reason))
        return stopAsked ? Stop("before the first frame", wantPng, listed, wantVideo) : Fail(reason);
    // the PNG workers, like ffmpeg, need the cores that the renderer's own threads would take
    int pngThreads = wantPng ? PngThreadCount() : 0;
    if (wantVideo || pngThreads > 1)
        LeaveCoresToEncoder();
    if (!OpenCaptureContext(kWidth, kHeight, &reason))
        return Fail(reason);
    const GLubyte* rendererName = glGetString(GL_RENDERER);
    std::string renderer = rendererName ? reinterpret_cast<const char*>(rendererName) : "an unnamed renderer";
    if (!SetUpScene())
        return Fail(std::string("the scene could not be set up (the sparkle image ") + kSparklePicture +
                    " did not load)");
    if (stopAsked)
        return Stop("before the first frame", wantPng, listed, wantVideo);
    if (wantVideo && !OpenTune(kTuneFile, &reason))
        return Fail(reason);
    if (wantPng && !PreparePngFolder(options.pngFolder, &reason))
        return Fail(reason);

    std::vector<unsigned char> read(ReadFrameBytes(kWidth, kHeight));
    std::vector<unsigned char> rgb(RgbFrameBytes(kWidth, kHeight));
    unsigned char sound[kTuneFrameBytes];
    int last = options.frames.back().last;
    size_t cursor = 0;
    std::string failedPng;
    // how many PNG files are whole, once a frame could not be written
    auto pngFailure = [&]() {
        StopPngWorkers();
        return Fail("cannot write " + failedPng + ": " + reason + " (" + std::to_string(PngFramesWritten()) + " of " +
                    std::to_string(listed) + " PNG files were written, each one whole)");
    };
    if (wantPng)
        StartPngWorkers(pngThreads);
    auto start = std::chrono::steady_clock::now();
    for (int frame = 1; frame <= last; ++frame) {
        if (stopAsked)
            return Stop("at frame " + std::to_string(frame), wantPng, listed, wantVideo);
        bool listedFrame = FrameListed(options.frames, &cursor, frame);
        // a frame that is never read back is drawn into one pixel only and handed to the driver at once: its
        // pixels are never seen (each frame clears the whole picture), and unflushed, the driver would keep the
        // commands of every frame drawn since the last one read
        if (!listedFrame) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 0, 1, 1);
        }
        RenderFrame();
        // the driver draws the frame on its own threads while the frame's sound is made
        glFlush();
        if (wantVideo)
            RenderTuneFrame(sound);  // the tune goes on with every frame drawn, listed or not
        if (!listedFrame) {
            glDisable(GL_SCISSOR_TEST);
        } else {
            // read as the driver keeps it; the video's writer thread turns it into RGB rows itself
            ReadCapturePixels(kWidth, kHeight, read.data());
            if (wantPng)
                ReadPixelsToRgbRows(read.data(), kWidth, kHeight, rgb.data());
            std::string png = wantPng ? (std::filesystem::path(options.pngFolder) / FramePngName(frame)).string() : "";
            if (wantPng && !QueuePngFrame(png, kWidth, kHeight, rgb.data(), &failedPng, &reason))
                return pngFailure();
            if (wantVideo && !SendVideoFrame(read.data(), read.size(), sound, sizeof sound, &reason))
                return stopAsked ? Stop("at frame " + std::to_string(frame), wantPng, listed, wantVideo) : Fail(reason);
        }
        ShowProgress(frame, last, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (wantPng && !FinishPngFrames(&failedPng, &reason))
        return pngFailure();
    double drawing = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EndProgress();
    // the renderer's threads go while ffmpeg finishes the video, not after it
    CloseCaptureContext();
    if (wantVideo && !FinishVideoEncoder(&reason))
        return stopAsked ? Stop("while the video was being finished", wantPng, listed, wantVideo) : Fail(reason);
    double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    CleanUp();

    std::fprintf(stderr, "vornazava-capture: drew %d frame%s in %.1f s (%.1f fps) with %s; wrote %lld frame%s", last,
                 last == 1 ? "" : "s", drawing, drawing > 0 ? last / drawing : 0.0, renderer.c_str(), listed,
                 listed == 1 ? "" : "s");
    if (wantPng)
        std::fprintf(stderr, " as PNG to %s", options.pngFolder.c_str());
    if (wantVideo)
        std::fprintf(stderr, "%s into %s (%.1f s in all)", wantPng ? " and" : "", options.videoFile.c_str(), total);
    std::fputc('\n', stderr);
    return 0;
}
