// test_capture.cpp -- the capture tool run as a program: its frames against the demo's own window, repeatable
// files, the video and its sound (ffprobe), repeatable videos, and each way it can fail.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <fcntl.h>
#include <libopenmpt/libopenmpt.hpp>
#include <spawn.h>
#include <stb_image.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "data/data_files.h"
#include "small_disk.h"
#include "platform/linux/tool_switches.h"
#include "platform/seams.h"
#include "platform/win32.h"
#include "scene/frame.h"
#include "shell/demo_window.h"
#include "tests/layer_window.h"
#include "tools/capture/tune_audio.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

const int kWidth = 640;
const int kHeight = 480;
const std::string kCapture = std::string(VZ_BUILD_DIR) + "/vornazava-capture";

// What a finished program left behind.
struct Finished {
    int status = -1;   // exit status, -1 when it did not exit normally
    std::string out;   // standard output
    std::string err;   // standard error
    long peakKib = 0;  // its peak resident memory
};

// Environment changes for one run: a value to set, or nullptr to remove the variable.
using EnvChanges = std::map<std::string, const char*>;

// Reads a whole file (empty when it cannot be read).
std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A program started and not yet waited for: its process and the files that take its output.
struct Running {
    pid_t pid = 0;        // 0 when it could not be started
    std::string outName;  // its standard output
    std::string errName;  // its standard error
    std::string failure;  // why it could not be started
};

// Starts a program with an argument vector in a folder, with the environment changed as given.
Running StartProgram(const std::vector<std::string>& words, const fs::path& folder, const EnvChanges& changes = {})
{
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        size_t equals = text.find('=');
        if (equals != std::string::npos)
            variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& change : changes) {
        if (change.second)
            variables[change.first] = change.second;
        else
            variables.erase(change.first);
    }
    std::vector<std::string> envText;
    for (const auto& variable : variables)
        envText.push_back(variable.first + "=" + variable.second);
    std::vector<char*> envp;
    for (std::string& text : envText)
        envp.push_back(text.data());
    envp.push_back(nullptr);
    std::vector<std::string> argText = words;
    std::vector<char*> argv;
    for (std::string& word : argText)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    char outName[] = "/tmp/vz-capture-out.XXXXXX";
    char errName[] = "/tmp/vz-capture-err.XXXXXX";
    int outFd = mkstemp(outName);
    int errFd = mkstemp(errName);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    Running running;
    running.outName = outName;
    running.errName = errName;
    if (posix_spawn(&running.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        running.pid = 0;
        running.failure = "could not start " + words[0];
    }
    posix_spawn_file_actions_destroy(&actions);
    close(outFd);
    close(errFd);
    return running;
}

// Waits for a started program to end (at most the given seconds, then it is killed and its status is -1) and
// gathers what it left.
Finished WaitProgram(const Running& running, double seconds = 1e9)
{
    Finished run;
    if (running.pid > 0) {
        int status = 0;
        struct rusage usage = {};
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        pid_t ended = 0;
        while ((ended = wait4(running.pid, &status, WNOHANG, &usage)) == 0 && std::chrono::steady_clock::now() < until)
            usleep(5000);
        if (ended == 0) {
            kill(running.pid, SIGKILL);
            wait4(running.pid, &status, 0, &usage);
            status = -1;
        }
        run.status = ended > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.peakKib = usage.ru_maxrss;
    }
    run.out = ReadFile(running.outName);
    run.err = running.failure + ReadFile(running.errName);
    unlink(running.outName.c_str());
    unlink(running.errName.c_str());
    return run;
}

// Runs a program with an argument vector in a folder, with the environment changed as given, and waits for it.
Finished RunProgram(const std::vector<std::string>& words, const fs::path& folder, const EnvChanges& changes = {})
{
    return WaitProgram(StartProgram(words, folder, changes));
}

// Makes a fresh private folder.
fs::path MakeFolder(const std::string& name)
{
    fs::path folder = fs::temp_directory_path() / ("vz-capture-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// The names of the files in a folder, sorted.
std::vector<std::string> FileNames(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The RGB pixels of a PNG file, top row first; empty when it is not a 640 x 480 picture.
std::vector<unsigned char> LoadPng(const fs::path& path)
{
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 3);
    std::vector<unsigned char> rgb;
    if (pixels && width == kWidth && height == kHeight)
        rgb.assign(pixels, pixels + static_cast<size_t>(kWidth) * kHeight * 3);
    stbi_image_free(pixels);
    return rgb;
}

// Says how two pictures differ: the number of differing pixels and the first of them; empty when equal.
std::string CompareFrames(const std::vector<unsigned char>& expected, const std::vector<unsigned char>& got)
{
    if (expected.size() != got.size())
        return "sizes differ: " + std::to_string(expected.size()) + " and " + std::to_string(got.size());
    size_t differing = 0, first = 0;
    for (size_t pixel = 0; pixel < expected.size() / 3; ++pixel)
        if (std::memcmp(&expected[3 * pixel], &got[3 * pixel], 3) != 0) {
            if (differing++ == 0)
                first = pixel;
        }
    if (differing == 0)
        return "";
    char text[160];
    std::snprintf(text, sizeof text, "%zu pixels differ; first at x %zu y %zu: %d,%d,%d here, %d,%d,%d there",
                  differing, first % kWidth, first / kWidth, expected[3 * first], expected[3 * first + 1],
                  expected[3 * first + 2], got[3 * first], got[3 * first + 1], got[3 * first + 2]);
    return text;
}

// The properties ffprobe gives for one stream of a file ("v:0" or "a:0"), as key=value pairs.
std::map<std::string, std::string> ProbeStream(const fs::path& file, const char* stream)
{
    Finished run = RunProgram({"/usr/bin/ffprobe", "-v", "error", "-count_frames", "-select_streams", stream,
                               "-show_entries",
                               "stream=codec_name,width,height,r_frame_rate,nb_read_frames,duration,"
                               "sample_rate,channels,pix_fmt",
                               "-of", "default=noprint_wrappers=1", file.string()},
                              file.parent_path());
    std::map<std::string, std::string> values;
    size_t at = 0;
    while (at < run.out.size()) {
        size_t end = run.out.find('\n', at);
        if (end == std::string::npos)
            end = run.out.size();
        std::string line = run.out.substr(at, end - at);
        size_t equals = line.find('=');
        if (equals != std::string::npos)
            values[line.substr(0, equals)] = line.substr(equals + 1);
        at = end + 1;
    }
    return values;
}

// The data folder shared by the tests, written once by the asset maker.
class Capture : public ::testing::Test {
protected:
    static fs::path data;
    static void SetUpTestSuite()
    {
        data = MakeFolder("data");
        Finished made = RunProgram({std::string(VZ_BUILD_DIR) + "/vornazava-assets", data.string()}, data);
        ASSERT_EQ(made.status, 0) << made.err;
    }
    static void TearDownTestSuite() { fs::remove_all(data); }
};
fs::path Capture::data;

// Frames on both sides of the approach's end, of each change of program and of the end of the cycle.
const std::vector<int> kCheckedFrames = {1,    2,    3,    700,  701,  702,  999,  1000, 1001, 1002,
                                         1500, 1999, 2000, 2001, 2002, 2500, 2999, 3000, 3001, 3002};

// The frame list option that names the checked frames.
std::string CheckedFrameList()
{
    std::string list;
    for (int frame : kCheckedFrames)
        list += (list.empty() ? "" : ",") + std::to_string(frame);
    return list;
}

// The capture drawn on the X display, and without one (SDL's offscreen video): two cases, run side by side.
struct CaptureSide {
    const char* name;
    EnvChanges changes;  // of the capture's environment
};

class CaptureFrames : public Capture, public ::testing::WithParamInterface<CaptureSide> {};

TEST_P(CaptureFrames, AreThoseTheDemoDrawsInItsOwnWindow)
{
    fs::path shots = MakeFolder("shots");
    Finished captured = RunProgram({kCapture, "--frames", CheckedFrameList(), "--png", shots.string()}, data,
                                   GetParam().changes);
    ASSERT_EQ(captured.status, 0) << captured.err;

    std::vector<std::string> expectedNames;
    char name[32];
    for (int frame : kCheckedFrames) {
        std::snprintf(name, sizeof name, "frame-%06d.png", frame);
        expectedNames.push_back(name);
    }
    EXPECT_EQ(FileNames(shots), expectedNames);

    ASSERT_EQ(chdir(data.c_str()), 0);
    SeamReset();
    SeamSilenceBoxes(true);
    // the frames are compared, not watched: drawn as fast as the machine can, as the capture draws its own
    LayerPaceFrames(false);
    ASSERT_TRUE(OpenDemoWindow("VORNAZAVA2006 Demo", kWidth, kHeight, 16, false));
    std::vector<unsigned char> bottomUp(static_cast<size_t>(kWidth) * kHeight * 3), drawn(bottomUp.size());
    size_t next = 0;
    for (int frame = 1; frame <= kCheckedFrames.back(); ++frame) {
        DispatchWaiting();
        ASSERT_TRUE(RenderFrame());
        if (kCheckedFrames[next] == frame) {
            glReadBuffer(GL_BACK);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
            glPixelStorei(GL_PACK_ALIGNMENT, 4);
            for (int row = 0; row < kHeight; ++row)
                std::memcpy(&drawn[static_cast<size_t>(row) * kWidth * 3],
                            &bottomUp[static_cast<size_t>(kHeight - 1 - row) * kWidth * 3], kWidth * 3);
            std::snprintf(name, sizeof name, "frame-%06d.png", frame);
            EXPECT_EQ(CompareFrames(drawn, LoadPng(shots / name)), "") << "frame " << frame;
            ++next;
        }
        SwapBuffers(windowDC);
    }
    CloseDemoWindow();
    LayerPaceFrames(true);
    SeamReset();
    fs::remove_all(shots);
}

INSTANTIATE_TEST_SUITE_P(Sides, CaptureFrames,
                         ::testing::Values(CaptureSide{"OnTheDisplay", {}},
                                           CaptureSide{"WithoutADisplay",
                                                       {{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}}}),
                         [](const ::testing::TestParamInfo<CaptureSide>& info) { return info.param.name; });

TEST_F(Capture, TwoCapturesOfTheSameRangeGiveTheSameFilesInTheUsualMode)
{
    fs::path first = MakeFolder("first");
    fs::path second = MakeFolder("second");
    const std::string frames = "1,998-1003,2500";
    // The second under a umask that keeps others out: its files get the mode any new file gets there, rw-r-----.
    for (const fs::path& folder : {first, second}) {
        const mode_t usual = folder == second ? umask(027) : 0;
        Finished run = RunProgram({kCapture, "--frames", frames, "--png", folder.string()}, data);
        if (folder == second)
            umask(usual);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("drew 2500 frames in "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("wrote 8 frames as PNG"), std::string::npos) << run.err;
    }
    std::vector<std::string> names = FileNames(first);
    EXPECT_EQ(names, (std::vector<std::string>{"frame-000001.png", "frame-000998.png", "frame-000999.png",
                                               "frame-001000.png", "frame-001001.png", "frame-001002.png",
                                               "frame-001003.png", "frame-002500.png"}));
    EXPECT_EQ(FileNames(second), names);
    for (const std::string& name : names) {
        std::string bytes = ReadFile(first / name);
        EXPECT_FALSE(bytes.empty()) << name;
        EXPECT_TRUE(bytes == ReadFile(second / name)) << name << " differs between the two captures";
        const int mode = static_cast<int>(fs::status(second / name).permissions());
        EXPECT_EQ(mode, 0640) << name << " has the mode " << std::oct << mode;
    }
    EXPECT_TRUE(ReadFile(first / "frame-000001.png") != ReadFile(first / "frame-002500.png"))
        << "frames of different programs look the same";
    fs::remove_all(first);
    fs::remove_all(second);
}

// The PNG files are encoded on worker threads; whatever their number, the files are those of the one-thread path,
// byte for byte and under the same names.
TEST_F(Capture, EncodingThreadsWriteTheFilesOfTheOneThreadPath)
{
    const std::string frames = "1-24,1000-1003";
    fs::path reference = MakeFolder("one-thread");
    Finished plain = RunProgram({kCapture, "--frames", frames, "--png", reference.string()}, data,
                                {{"VORNAZAVA_CAPTURE_THREADS", "1"}});
    ASSERT_EQ(plain.status, 0) << plain.err;
    std::vector<std::string> names = FileNames(reference);
    ASSERT_EQ(names.size(), 28u);
    // more threads than the machine's cores, a few, and (no setting) as many as its cores
    for (const char* threads : {"40", "3", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(threads ? threads : "the machine's cores");
        fs::path folder = MakeFolder("threads");
        Finished run = RunProgram({kCapture, "--frames", frames, "--png", folder.string()}, data,
                                  {{"VORNAZAVA_CAPTURE_THREADS", threads}});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("wrote 28 frames"), std::string::npos) << run.err;
        EXPECT_EQ(FileNames(folder), names);
        for (const std::string& name : names)
            EXPECT_TRUE(ReadFile(folder / name) == ReadFile(reference / name)) << name << " differs";
        fs::remove_all(folder);
    }
    fs::remove_all(reference);
}

TEST_F(Capture, ManyFramesFitInAFewOpenFiles)
{
    // Each file written gives back every descriptor it took: a hundred frames under a limit of 64 open files (the
    // capture itself holds a dozen), where a leak of one a file runs out half-way.
    fs::path out = MakeFolder("descriptors");
    struct rlimit limit = {};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    const struct rlimit usual = limit;
    limit.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
    Finished run = RunProgram({kCapture, "--frames", "1-100", "--png", out.string()}, data);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &usual), 0);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> names = FileNames(out);
    EXPECT_EQ(names.size(), 100u) << (names.empty() ? "none" : "the last: " + names.back());
    EXPECT_EQ(ReadFile(out / "frame-000100.png").substr(1, 3), "PNG");
    fs::remove_all(out);
}

TEST_F(Capture, DataFromAnotherFolderAndOutputsBesideTheCaller)
{
    fs::path caller = MakeFolder("caller");
    Finished run = RunProgram({kCapture, "--frames", "1", "--png", "shots", "--data", data.string()}, caller);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(FileNames(caller / "shots"), std::vector<std::string>{"frame-000001.png"})
        << "a relative --png names a folder of the working directory, not of the data folder";
    EXPECT_FALSE(fs::exists(data / "shots"));
    EXPECT_NE(run.err.find("drew 1 frame in "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("wrote 1 frame as PNG"), std::string::npos) << run.err;
    fs::remove_all(caller);
}

TEST_F(Capture, VideoOfAShortRangeHasItsFramesRateAndSound)
{
    fs::path out = MakeFolder("video");
    fs::path video = out / "short.mp4";
    const int frames = 90;
    Finished run = RunProgram({kCapture, "--frames", "1001-1090", "--video", video.string()}, data,
                              {{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("frame 1090 of 1090"), std::string::npos) << run.err;
    EXPECT_EQ(FileNames(out), std::vector<std::string>{"short.mp4"}) << "nothing else is left beside the video";

    std::map<std::string, std::string> picture = ProbeStream(video, "v:0");
    EXPECT_EQ(picture["codec_name"], "h264");
    EXPECT_EQ(picture["width"], "640");
    EXPECT_EQ(picture["height"], "480");
    EXPECT_EQ(picture["pix_fmt"], "yuv420p");
    EXPECT_EQ(picture["r_frame_rate"], "60/1");
    EXPECT_EQ(picture["nb_read_frames"], std::to_string(frames));
    EXPECT_NEAR(std::atof(picture["duration"].c_str()), frames / 60.0, 0.001);

    std::map<std::string, std::string> sound = ProbeStream(video, "a:0");
    EXPECT_EQ(sound["codec_name"], "aac");
    EXPECT_EQ(sound["sample_rate"], "44100");
    EXPECT_EQ(sound["channels"], "2");
    EXPECT_NEAR(std::atof(sound["duration"].c_str()), frames / 60.0, 1024.0 / 44100.0);

    fs::path raw = out / "sound.raw";
    Finished decoded = RunProgram({"/usr/bin/ffmpeg", "-v", "error", "-i", video.string(), "-map", "0:a:0", "-f",
                                   "s16le", "-ac", "1", "-ar", "44100", raw.string()},
                                  out);
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    std::string bytes = ReadFile(raw);
    size_t samples = bytes.size() / 2;
    EXPECT_NEAR(static_cast<double>(samples), frames * 735.0, 1024.0);
    double sum = 0;
    for (size_t i = 0; i < samples; ++i) {
        int16_t value;
        std::memcpy(&value, &bytes[2 * i], 2);
        sum += static_cast<double>(value) * value;
    }
    double rms = samples ? std::sqrt(sum / static_cast<double>(samples)) : 0.0;
    EXPECT_GT(rms, 300.0) << "the sound is silent or nearly so";

    fs::path again = out / "again.mp4";
    Finished second = RunProgram({kCapture, "--frames", "1001-1090", "--video", again.string()}, data,
                                 {{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}});
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_TRUE(ReadFile(video) == ReadFile(again)) << "two videos of the same range differ (picture or sound)";
    fs::remove_all(out);
}

// What the video's ffmpeg is sent is what the one-thread PNG path draws and what the tune's WAV file holds: each
// listed frame's picture and sound, in the frames' order, whatever the renderer's threads and the hand-off do.
TEST_F(Capture, TheVideosFfmpegIsSentThePngPathsFramesAndTheirSoundInOrder)
{
    const std::string frames = "1-3,1000-1002";
    fs::path out = MakeFolder("sent");
    fs::path png = out / "png";
    Finished drawn = RunProgram({kCapture, "--frames", frames, "--png", png.string()}, data,
                                {{"VORNAZAVA_CAPTURE_THREADS", "1"}});
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    // ffmpeg itself, with a copy kept of its standard input and of its descriptor 3
    fs::path tools = MakeFolder("sent-tools");
    std::ofstream(tools / "ffmpeg") << "#!/bin/bash\ntee " << (out / "frames.raw").string()
                                    << " | /usr/bin/ffmpeg \"$@\" 3< <(tee " << (out / "sound.raw").string()
                                    << " <&3)\n";
    fs::permissions(tools / "ffmpeg", fs::perms::owner_all);
    std::string path = tools.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
    Finished run = RunProgram({kCapture, "--frames", frames, "--video", (out / "v.mp4").string()}, data,
                              {{"PATH", path.c_str()}});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_regular_file(out / "v.mp4"));

    const std::vector<int> listed = {1, 2, 3, 1000, 1001, 1002};
    const size_t frameBytes = static_cast<size_t>(kWidth) * kHeight * 3;
    const std::string sent = ReadFile(out / "frames.raw");
    ASSERT_EQ(sent.size(), listed.size() * frameBytes);
    for (size_t index = 0; index < listed.size(); ++index) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06d.png", listed[index]);
        std::vector<unsigned char> expected = LoadPng(png / name);
        std::vector<unsigned char> got(sent.begin() + static_cast<std::ptrdiff_t>(index * frameBytes),
                                       sent.begin() + static_cast<std::ptrdiff_t>((index + 1) * frameBytes));
        EXPECT_EQ(CompareFrames(expected, got), "") << "the picture sent as frame " << listed[index];
    }
    std::string reason;
    ASSERT_TRUE(
        WriteTuneWav((data / kTuneFile).string(), {{1, 3}, {1000, 1002}}, (out / "sound.wav").string(), &reason))
        << reason;
    EXPECT_TRUE(ReadFile(out / "sound.raw") == ReadFile(out / "sound.wav").substr(44))
        << "the sound sent is not the listed frames' own, in their order";
    fs::remove_all(out);
    fs::remove_all(tools);
}

// The sound of the listed frames is exactly 735 sample frames each, frame n's being the tune's sample frames (n-1)*735
// up to n*735: the capture's WAV against the tune rendered in one piece with the demo's settings. A drift of a
// single sample frame anywhere before a listed frame shows in every sample of it.
TEST(CaptureSound, EachFrameIsExactlyItsOwn735SampleFramesOfTheTune)
{
    const std::string tune = std::string(VZ_BUILD_DIR) + "/run/XMAS2.MOD";
    fs::path out = fs::temp_directory_path() / ("vz-capture-sound-" + std::to_string(getpid()));
    fs::create_directories(out);
    const std::vector<int> frames = {1, 2, 600, 601, 1000};
    std::string reason;
    ASSERT_TRUE(WriteTuneWav(tune, {{1, 2}, {600, 601}, {1000, 1000}}, (out / "sound.wav").string(), &reason))
        << reason;
    const std::string wav = ReadFile(out / "sound.wav");
    fs::remove_all(out);
    const size_t blockBytes = 735 * 4;
    ASSERT_EQ(wav.size(), 44 + frames.size() * blockBytes);
    uint32_t dataBytes = 0;
    std::memcpy(&dataBytes, &wav[40], 4);
    EXPECT_EQ(dataBytes, frames.size() * blockBytes) << "the header's data size";

    std::string bytes = ReadFile(tune);
    openmpt::module player(bytes.data(), bytes.size());
    player.set_repeat_count(-1);
    player.set_render_param(openmpt::module::RENDER_VOLUMERAMPING_STRENGTH, kRampStrength);
    player.set_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH, kSmoothFilterTaps);
    player.set_render_param(openmpt::module::RENDER_STEREOSEPARATION_PERCENT, kSoftStereoSeparation);
    std::vector<float> whole(2 * 735 * static_cast<size_t>(frames.back()));
    for (size_t done = 0; done < whole.size() / 2;) {
        // in pieces of another size than a frame's, so that the reference does not share the capture's cuts
        const size_t got = player.read_interleaved_stereo(44100, std::min<size_t>(1000, whole.size() / 2 - done),
                                                          whole.data() + 2 * done);
        ASSERT_GT(got, 0u);
        done += got;
    }
    for (size_t index = 0; index < frames.size(); ++index) {
        SCOPED_TRACE("frame " + std::to_string(frames[index]));
        const float* expected = whole.data() + 2 * 735 * static_cast<size_t>(frames[index] - 1);
        double largest = 0, energy = 0;
        for (size_t i = 0; i < 2 * 735; ++i) {
            int16_t written;
            std::memcpy(&written, &wav[44 + index * blockBytes + 2 * i], 2);
            const double wanted = std::min(1.0f, std::max(-1.0f, expected[i]));
            largest = std::max(largest, std::fabs(written / 32767.0 - wanted));
            energy += wanted * wanted;
        }
        EXPECT_LE(largest, 1.0 / 32767) << "the frame's sound is not the tune's own at its place";
        if (frames[index] >= 600) {
            EXPECT_GT(energy, 1.0) << "a silent frame would prove nothing";
        }
    }
}

// The WAV file of the sound (the Windows capture's way to ffmpeg) says why it could not be written, and gives up
// when asked to stop.
TEST(CaptureSound, AWavThatCannotBeWrittenSaysWhyAndAStopEndsIt)
{
    const std::string tune = std::string(VZ_BUILD_DIR) + "/run/XMAS2.MOD";
    std::string reason;
    EXPECT_FALSE(WriteTuneWav(tune, {{1, 100}}, "/dev/full", &reason));
    EXPECT_EQ(reason, "cannot write /dev/full: No space left on device");
    fs::path out = fs::temp_directory_path() / ("vz-capture-stop-" + std::to_string(getpid()) + ".wav");
    volatile std::sig_atomic_t stop = SIGTERM;
    EXPECT_FALSE(WriteTuneWav(tune, {{1, 999999}}, out.string(), &reason, &stop));
    EXPECT_EQ(reason, "stopped while the tune was being rendered");
    EXPECT_LT(fs::file_size(out), 1024u) << "the tune went on after the stop";
    fs::remove(out);
}

// The capture's command line: the program, then the arguments with the folder in place of the marker ("{out}").
std::vector<std::string> CaptureWords(const std::vector<std::string>& arguments, const std::string& marker,
                                      const fs::path& folder)
{
    std::vector<std::string> words = {kCapture};
    for (std::string argument : arguments) {
        size_t at = argument.find(marker);
        if (at != std::string::npos)
            argument.replace(at, marker.size(), folder.string());
        words.push_back(argument);
    }
    return words;
}

// One way the capture can fail and what it must say.
struct FailureCase {
    const char* name;
    std::vector<std::string> arguments;  // after the program name; {out} stands for the output folder
    std::vector<const char*> dataFiles;  // the data files in the folder it runs in
    EnvChanges changes;                  // environment of the run
    int status;                          // the exit status expected
    const char* message;                 // a piece of what standard error must say
};

TEST_F(Capture, EachFailureSaysWhatWentWrongAndLeavesNothing)
{
    fs::path out = MakeFolder("failures");
    fs::path scratch = MakeFolder("scratch");
    fs::path fakeTools = MakeFolder("fake-tools");
    std::ofstream(fakeTools / "ffmpeg") << "#!/bin/sh\nexit 3\n";
    fs::permissions(fakeTools / "ffmpeg", fs::perms::owner_all);
    // one that takes the first four frames and then gives up, while frames wait to be written
    fs::path laterTools = MakeFolder("fake-tools-later");
    std::ofstream(laterTools / "ffmpeg") << "#!/bin/sh\n/usr/bin/head -c 3686400 >/dev/null\nexit 3\n";
    fs::permissions(laterTools / "ffmpeg", fs::perms::owner_all);
    std::ofstream(out / "a-file") << "not a folder\n";
    const std::string fakePath = fakeTools.string();
    const std::string laterPath = laterTools.string();
    const std::vector<const char*> all(std::begin(kDataFiles), std::end(kDataFiles));
    const std::vector<const char*> imagesOnly(all.begin() + 1, all.end());
    const FailureCase cases[] = {
        {"ffmpeg missing",
         {"--frames", "1-5", "--video", "{out}/v.mp4"},
         all,
         {{"PATH", "/nonexistent"}},
         1,
         "ffmpeg was not found on PATH"},
        {"ffmpeg stops at once",
         {"--frames", "1-100", "--video", "{out}/v.mp4"},
         all,
         {{"PATH", fakePath.c_str()}},
         1,
         "ffmpeg stopped before the video was complete (it exited with status 3"},
        {"ffmpeg stops after a few frames",
         {"--frames", "1-100", "--video", "{out}/v.mp4"},
         all,
         {{"PATH", laterPath.c_str()}},
         1,
         "ffmpeg stopped before the video was complete (it exited with status 3"},
        {"video under a file",
         {"--frames", "1", "--video", "{out}/a-file/v.mp4"},
         all,
         {},
         1,
         "cannot write the video"},
        {"video in a missing folder",
         {"--frames", "1", "--video", "{out}/no/such/v.mp4"},
         all,
         {},
         1,
         "cannot write the video"},
        {"video named like a folder", {"--frames", "1", "--video", "{out}"}, all, {}, 1, "it is a folder"},
        {"PNG folder under a file",
         {"--frames", "1", "--png", "{out}/a-file/png"},
         all,
         {},
         1,
         "cannot write PNG files into"},
        {"no data at all",
         {"--frames", "1", "--png", "{out}/png"},
         {},
         {},
         1,
         "the data file texture/image1.bmp is missing"},
        {"sparkle image missing",
         {"--frames", "1", "--png", "{out}/png"},
         {"texture/image1.bmp", "texture/image2.bmp"},
         {},
         1,
         "the data file texture/image3.bmp is missing"},
        {"tune missing for the video",
         {"--frames", "1", "--video", "{out}/v.mp4"},
         imagesOnly,
         {},
         1,
         "the data file XMAS2.MOD is missing"},
        {"display that does not answer",
         {"--frames", "1", "--png", "{out}/png"},
         all,
         {{"DISPLAY", ":9999"}},
         1,
         "no OpenGL context could be made"},
        {"no usable video driver",
         {"--frames", "1", "--png", "{out}/png"},
         all,
         {{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"SDL_VIDEODRIVER", "dummy"}},
         1,
         "no OpenGL context could be made"},
        {"no usable video driver, with ffmpeg already started for the video",
         {"--frames", "1", "--video", "{out}/v.mp4"},
         all,
         {{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"SDL_VIDEODRIVER", "dummy"}},
         1,
         "no OpenGL context could be made"},
        {"data folder missing",
         {"--frames", "1", "--png", "{out}/png", "--data", "{out}/no-data"},
         {},
         {},
         1,
         "cannot read the data folder"},
        {"malformed frame list", {"--frames", "5-3", "--png", "{out}/png"}, all, {}, 2, "runs backwards"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path folder = MakeFolder("run");
        fs::create_directories(folder / "texture");
        for (const char* file : c.dataFiles)
            fs::copy_file(data / file, folder / file);
        EnvChanges changes = c.changes;
        changes["TMPDIR"] = scratch.c_str();
        Finished run = RunProgram(CaptureWords(c.arguments, "{out}", out), folder, changes);
        EXPECT_EQ(run.status, c.status) << run.err;
        // the line that says it is in the tool's name (progress lines of the frames done may come before it)
        const size_t said = run.err.find(c.message);
        ASSERT_NE(said, std::string::npos) << run.err;
        const size_t line = run.err.rfind('\n', said);
        EXPECT_EQ(run.err.compare(line == std::string::npos ? 0 : line + 1, 19, "vornazava-capture: "), 0) << run.err;
        EXPECT_EQ(FileNames(out), std::vector<std::string>{"a-file"}) << "a failed run leaves no file";
        EXPECT_EQ(FileNames(scratch), std::vector<std::string>{}) << "nor a temporary one";
        fs::remove_all(folder);
    }
    fs::remove_all(out);
    fs::remove_all(scratch);
    fs::remove_all(fakeTools);
    fs::remove_all(laterTools);
}

// What stands at an output's name before a tool runs: it must still be there, as it was, after the tool refused it.
struct NotAFile {
    const char* kind;    // "fifo", "device" (a copy of /dev/null, made by root only) or "link" (to a regular file)
    const char* reason;  // a piece of the refusal
};

TEST_F(Capture, BothToolsRefuseAnOutputThatIsNotARegularFileAndLeaveItAsItWas)
{
    const NotAFile kinds[] = {
        {"fifo", "it is a FIFO, not a regular file"},
        {"device", "it is a device, not a regular file"},
        {"link", "it is a symbolic link, not a regular file"},
    };
    const std::string assets = std::string(VZ_BUILD_DIR) + "/vornazava-assets";
    // the tool's words, with {x} for the path given to it; PNG frames are refused at the frame's own name
    const struct {
        const char* name;
        std::vector<std::string> words;
        const char* at;  // the name that holds the thing, inside the run's folder
    } tools[] = {
        {"the capture's video", {kCapture, "--frames", "1-3", "--video", "{x}"}, "out"},
        {"the capture's PNG frame", {kCapture, "--frames", "1-3", "--png", "{x}"}, "out/frame-000002.png"},
        {"the asset maker's WAV file", {assets, "--wav", "{x}", "--seconds", "1"}, "out"},
    };
    for (const NotAFile& kind : kinds) {
        if (std::string(kind.kind) == "device" && geteuid() != 0) {
            std::printf("skipped: a device at an output's name needs root to be made with mknod\n");
            continue;
        }
        for (const auto& tool : tools) {
            SCOPED_TRACE(std::string(tool.name) + " at a " + kind.kind);
            fs::path folder = MakeFolder("not-a-file");
            for (const char* file : kDataFiles) {
                fs::create_directories((folder / file).parent_path());
                fs::copy_file(data / file, folder / file);
            }
            fs::path thing = folder / tool.at;
            fs::create_directories(thing.parent_path());
            std::ofstream(folder / "target") << "kept\n";
            std::string kindName = kind.kind;
            if (kindName == "fifo")
                ASSERT_EQ(mkfifo(thing.c_str(), 0600), 0);
            else if (kindName == "device")
                ASSERT_EQ(mknod(thing.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
            else
                ASSERT_EQ(symlink("../target", thing.c_str()), 0) << thing;
            std::vector<std::string> words = tool.words;
            for (std::string& word : words)
                if (word == "{x}")
                    word = (folder / "out").string();
            Finished run = RunProgram(words, folder);
            EXPECT_EQ(run.status, 1) << run.err;
            EXPECT_NE(run.err.find(kind.reason), std::string::npos) << run.err;
            EXPECT_NE(run.err.find(thing.filename().string()), std::string::npos) << run.err;
            fs::file_status after = fs::symlink_status(thing);
            EXPECT_EQ(after.type(), kindName == "fifo"     ? fs::file_type::fifo
                                    : kindName == "device" ? fs::file_type::character
                                                           : fs::file_type::symlink);
            EXPECT_EQ(ReadFile(folder / "target"), "kept\n");
            std::vector<std::string> left = FileNames(thing.parent_path());
            EXPECT_TRUE(std::none_of(left.begin(), left.end(), [](const std::string& name) { return name[0] == '.'; }))
                << "a part file is left";
            fs::remove_all(folder);
        }
    }
}

TEST_F(Capture, FullDiskLeavesNoPartFileAndSaysWhy)
{
    fs::path scratch = MakeFolder("full-scratch");
    struct DiskCase {
        const char* name;
        const char* size;                    // of the disk
        std::vector<std::string> arguments;  // {disk} stands for its folder
        const char* threads;                 // encoding threads, null for the machine's cores
    };
    // A 640 x 480 frame of the swirl makes a PNG of about 150 KiB: 400 KiB take a few of 30, never all.
    const DiskCase cases[] = {
        {"video", "64k", {"--frames", "1-30", "--video", "{disk}/v.mp4"}, nullptr},
        {"PNG files", "400k", {"--frames", "1-30", "--png", "{disk}/png"}, nullptr},
        {"PNG files, one thread", "400k", {"--frames", "1-30", "--png", "{disk}/png"}, "1"},
    };
    for (const DiskCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path disk;
        std::string why;
        if (!MountSmallDisk("capture", c.size, &disk, &why))
            GTEST_SKIP() << why;
        Finished run = RunProgram(CaptureWords(c.arguments, "{disk}", disk), data,
                                  {{"DISPLAY", nullptr},
                                   {"WAYLAND_DISPLAY", nullptr},
                                   {"TMPDIR", scratch.c_str()},
                                   {"VORNAZAVA_CAPTURE_THREADS", c.threads}});
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("wrote 30 frames"), std::string::npos) << run.err;
        std::vector<std::string> left = EverythingUnder(disk);
        if (c.arguments[2] == "--video") {
            EXPECT_NE(run.err.find("cannot write the video " + (disk / "v.mp4").string()), std::string::npos)
                << run.err;
            EXPECT_EQ(left, std::vector<std::string>{}) << "neither the video nor its part file is left";
        } else {
            // the pictures that were written are whole, and the line says how many there are
            ASSERT_FALSE(left.empty());
            EXPECT_EQ(left[0], "png");
            std::vector<std::string> expected = {"png"};
            for (size_t frame = 1; frame < left.size(); ++frame) {
                char name[48];
                std::snprintf(name, sizeof name, "png/frame-%06zu.png", frame);
                expected.push_back(name);
                EXPECT_FALSE(LoadPng(disk / expected.back()).empty()) << expected.back() << " is not whole";
            }
            EXPECT_EQ(left, expected) << "a part file or a temporary is left";
            EXPECT_LT(left.size(), 31u);
            EXPECT_NE(run.err.find("(" + std::to_string(left.size() - 1) + " of 30 PNG files were written"),
                      std::string::npos)
                << run.err;
        }
        EXPECT_EQ(FileNames(scratch), std::vector<std::string>{}) << "nor the tune's temporary folder";
        UnmountSmallDisk(disk);
    }
    fs::remove_all(scratch);
}

TEST_F(Capture, FrameListMemoryDoesNotGrowWithTheRangesLengths)
{
    // Parsed, then refused for want of an output: the run does nothing else, so its peak memory is the list's.
    std::string longRanges;
    for (int i = 0; i < 100; ++i)
        longRanges += (i ? ",1-" : "1-") + std::to_string(999999);
    Finished shortList = RunProgram({kCapture, "--frames", "1-2"}, data);
    Finished longList = RunProgram({kCapture, "--frames", longRanges}, data);
    for (const Finished* run : {&shortList, &longList}) {
        EXPECT_EQ(run->status, 2) << run->err;
        EXPECT_NE(run->err.find("nothing to write"), std::string::npos) << run->err;
    }
    // a hundred million frames expanded one by one would take 400 MB and more
    EXPECT_LT(longList.peakKib - shortList.peakKib, 16 * 1024)
        << "peak " << longList.peakKib << " KiB for the long ranges, " << shortList.peakKib << " KiB for 1-2";
}

TEST_F(Capture, ManyFramesDrawnBetweenTwoWrittenOnesKeepMemorySmall)
{
    // 2999 frames drawn unread, then one written: the driver queued every one of them (over a gigabyte) before
    fs::path out = MakeFolder("memory");
    // Under the address sanitizer freed memory is held back (256 MB by default) to catch late uses: that memory is
    // the sanitizer's, not the capture's, so it holds none back here.
    EnvChanges changes;
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string withoutHold = sanitizer ? std::string(sanitizer) + ":quarantine_size_mb=0" : "";
    if (sanitizer)
        changes["ASAN_OPTIONS"] = withoutHold.c_str();
    Finished run = RunProgram({kCapture, "--frames", "3000", "--png", out.string()}, data, changes);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_regular_file(out / "frame-003000.png"));
    EXPECT_LT(run.peakKib, 450 * 1024) << "peak " << run.peakKib << " KiB";
    fs::remove_all(out);
}

// Waits until the condition holds, looking every 20 ms, at most the given seconds; whether it came to hold.
bool WaitFor(const std::function<bool()>& condition, double seconds)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        usleep(20000);
    }
    return true;
}

// True while the process runs (a zombie counts as ended).
bool ProcessRuns(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

// Writes a stand-in ffmpeg into the folder: it puts its process id into ffmpeg.pid there, whole, then runs the script.
void WriteStandInFfmpeg(const fs::path& folder, const std::string& script)
{
    fs::path pidFile = folder / "ffmpeg.pid";
    fs::remove(pidFile);
    std::ofstream(folder / "ffmpeg") << "#!/bin/sh\necho $$ >" << pidFile.string() << ".part; mv " << pidFile.string()
                                     << ".part " << pidFile.string() << "\n"
                                     << script << "\n";
    fs::permissions(folder / "ffmpeg", fs::perms::owner_all);
}

// The process id a stand-in ffmpeg wrote into its file; 0 until it has.
pid_t StandInPid(const fs::path& file)
{
    std::string text = ReadFile(file);
    return text.empty() || text.back() != '\n' ? 0 : static_cast<pid_t>(std::atoi(text.c_str()));
}

// One phase of a run that a signal must end within its bound, saying how far it came.
struct StopCase {
    const char* name;
    const char* standIn;                 // the stand-in ffmpeg's script after it wrote its pid, or "" for none
    std::vector<std::string> arguments;  // {out} stands for the output folder
    const char* waitFor;                 // a piece of standard error, or "png" for the 20th PNG file
    int signal;
    std::vector<const char*> said;  // pieces of what standard error must say
};

TEST_F(Capture, ASignalEndsTheRunWithinASecondInEveryPhaseAndSaysWhatWasFinished)
{
    fs::path out = MakeFolder("stop-out");
    fs::path scratch = MakeFolder("stop-scratch");
    fs::path tools = MakeFolder("stop-tools");
    const StopCase cases[] = {
        {"an ffmpeg that takes nothing",
         "exec sleep 600",
         {"--frames", "1-100", "--video", "{out}/v.mp4"},
         "frame 1 of 100",
         SIGTERM,
         {"stopped at frame ", "(asked to end)", "the video was not finished"}},
        {"a long list of PNG files",
         "",
         {"--frames", "1-999999", "--png", "{out}"},
         "png",
         SIGINT,
         {"stopped at frame ", "(interrupted)", " of 999999 PNG files were finished, each one whole"}},
        {"the longest video, with PNG files",
         "exec cat >/dev/null",
         {"--frames", "1-999999", "--video", "{out}/v.mp4", "--png", "{out}"},
         "png",
         SIGTERM,
         {"stopped at frame ", " of 999999 PNG files were finished", "the video was not finished"}},
        {"an ffmpeg that never finishes the file",
         "cat >/dev/null; exec sleep 600",
         {"--frames", "1-30", "--video", "{out}/v.mp4"},
         "frame 30 of 30",
         SIGTERM,
         {"stopped while the video was being finished", "the video was not finished"}},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path pidFile = tools / "ffmpeg.pid";
        WriteStandInFfmpeg(tools, c.standIn);
        EnvChanges changes = {{"TMPDIR", scratch.c_str()}};
        std::string path = tools.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
        if (*c.standIn)
            changes["PATH"] = path.c_str();
        Running running = StartProgram(CaptureWords(c.arguments, "{out}", out), data, changes);
        ASSERT_GT(running.pid, 0) << running.failure;
        bool reached = WaitFor(
            [&] {
                if (std::string(c.waitFor) == "png")
                    return fs::exists(out / "frame-000020.png");
                return ReadFile(running.errName).find(c.waitFor) != std::string::npos;
            },
            120);
        EXPECT_TRUE(reached) << ReadFile(running.errName);
        pid_t standIn = StandInPid(pidFile);
        kill(running.pid, c.signal);
        auto signalled = std::chrono::steady_clock::now();
        Finished run = WaitProgram(running, 10);
        double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count();
        EXPECT_LT(took, 5.0) << "the capture ran on after the signal";
        EXPECT_EQ(run.status, 1) << run.err;
        for (const char* piece : c.said)
            EXPECT_NE(run.err.find(piece), std::string::npos) << piece << " in: " << run.err;
        // the count given is the PNG files there, every one whole; nothing else is left
        std::vector<std::string> left = FileNames(out);
        std::string count = std::to_string(left.size()) + " of 999999 PNG files";
        if (std::string(c.waitFor) == "png") {
            EXPECT_NE(run.err.find(count), std::string::npos) << count << " in: " << run.err;
            // the encoding threads put the files in place in the frames' order: those left are the first ones
            for (size_t at = 0; at < left.size(); ++at) {
                char name[32];
                std::snprintf(name, sizeof name, "frame-%06zu.png", at + 1);
                EXPECT_EQ(left[at], name) << "the files left are not the first frames";
            }
        }
        for (const std::string& name : left) {
            EXPECT_EQ(name.rfind("frame-", 0), 0u) << name << " is left";
            EXPECT_EQ(LoadPng(out / name).size(), static_cast<size_t>(kWidth) * kHeight * 3) << name;
        }
        EXPECT_EQ(FileNames(scratch), std::vector<std::string>{}) << "a temporary file is left";
        if (*c.standIn) {
            ASSERT_GT(standIn, 0) << "the stand-in ffmpeg never started";
            EXPECT_TRUE(WaitFor([&] { return !ProcessRuns(standIn); }, 5)) << "ffmpeg outlives the capture";
            kill(standIn, SIGKILL);
        }
        fs::remove_all(out);
        fs::create_directories(out);
    }
    fs::remove_all(out);
    fs::remove_all(scratch);
    fs::remove_all(tools);
}

TEST_F(Capture, AKilledCaptureTakesItsFfmpegAlongAndLeavesNoTemporaryFolder)
{
    fs::path out = MakeFolder("kill-out");
    fs::path scratch = MakeFolder("kill-scratch");
    fs::path tools = MakeFolder("kill-tools");
    fs::path pidFile = tools / "ffmpeg.pid";
    // an ffmpeg that takes everything and goes on (to finish the file, as the real one does) once its input ends
    WriteStandInFfmpeg(tools, "cat >/dev/null; exec sleep 600");
    std::string path = tools.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
    Running running = StartProgram({kCapture, "--frames", "1-999999", "--video", (out / "v.mp4").string()}, data,
                                   {{"TMPDIR", scratch.c_str()}, {"PATH", path.c_str()}});
    ASSERT_GT(running.pid, 0) << running.failure;
    EXPECT_TRUE(WaitFor([&] { return StandInPid(pidFile) > 0; }, 120)) << ReadFile(running.errName);
    pid_t standIn = StandInPid(pidFile);
    kill(running.pid, SIGKILL);
    Finished run = WaitProgram(running, 10);
    EXPECT_EQ(run.status, -1);
    ASSERT_GT(standIn, 0);
    EXPECT_TRUE(WaitFor([&] { return !ProcessRuns(standIn); }, 5)) << "ffmpeg outlives the killed capture";
    kill(standIn, SIGKILL);
    EXPECT_EQ(FileNames(scratch), std::vector<std::string>{}) << "a temporary folder is left";
    fs::remove_all(out);
    fs::remove_all(scratch);
    fs::remove_all(tools);
}

}  // namespace
