// test_music.cpp -- the module-music calls: device start, tune loading and its refusals, playback on SDL's disk driver.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/bassmod.h"
#include "platform/seams.h"
#include "platform/music_shared.h"
#include "tests/fixture_module.h"

namespace {

const DWORD kDemoFlags = 0x2206;            // the flags the demo loads its tune with
const int kFrameBytes = 2 * sizeof(float);  // one stereo frame on the disk driver
const int kRate = 44100;

// Writes bytes to a file, replacing it.
void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Size of a file in bytes, or -1 when it does not exist.
long long FileSize(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

// Waits (at most thirty seconds: a loaded machine is slow to write) until the file holds at least the given number of
// bytes.
bool WaitForSize(const std::string& path, long long bytes)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (FileSize(path) < bytes) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The float samples the disk driver wrote, the first of them only when a largest number is given: a file that the
// driver is still writing grows faster than it can be read.
std::vector<float> ReadSamples(const std::string& path, size_t most = SIZE_MAX)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<float> samples;
    float sample;
    while (samples.size() < most && in.read(reinterpret_cast<char*>(&sample), sizeof sample))
        samples.push_back(sample);
    return samples;
}

// Largest magnitude of the samples of frames [from, to) (seconds); NaN counts as loud so that it fails checks.
float PeakBetween(const std::vector<float>& samples, double from, double to)
{
    size_t first = static_cast<size_t>(from * kRate) * 2;
    size_t last = std::min(samples.size(), static_cast<size_t>(to * kRate) * 2);
    float peak = 0;
    for (size_t i = first; i < last; ++i)
        peak = std::isnan(samples[i]) ? 1e9f : std::max(peak, std::fabs(samples[i]));
    return peak;
}

class Music : public ::testing::Test {
protected:
    // A death-test child runs this again in a fresh process: it reuses its parent's folder, named in the environment.
    void SetUp() override
    {
        const char* inherited = std::getenv("VZ_MUSIC_TEST_DIR");
        if (inherited)
            dir = inherited;
        else {
            char pattern[] = "/tmp/vz-music.XXXXXX";
            ASSERT_NE(mkdtemp(pattern), nullptr);
            dir = pattern;
            setenv("VZ_MUSIC_TEST_DIR", dir.c_str(), 1);
        }
        tune = dir + "/tune.mod";
        audio = dir + "/audio.raw";
        WriteBytes(tune, MakeTinyModule());
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", audio.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
    }

    void TearDown() override
    {
        BASSMOD_Free();
        SeamReset();
        unsetenv("VZ_MUSIC_TEST_DIR");
        std::string command = "rm -rf '" + dir + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }

    // Plays the tune loaded with these flags until the output holds the given seconds from the tune's first sound on
    // (the device writes silence before it, for as long as the machine took to start the tune), and returns the
    // samples from that sound on.
    std::vector<float> PlaySeconds(DWORD flags, double seconds)
    {
        EXPECT_TRUE(BASSMOD_Init(-1, 44100, 0));
        EXPECT_TRUE(BASSMOD_MusicLoad(FALSE, tune.c_str(), 0, 0, flags));
        EXPECT_TRUE(BASSMOD_MusicPlay());
        const long long atPlay = std::max(0LL, FileSize(audio));
        const size_t wanted = static_cast<size_t>(seconds * kRate) * 2;
        std::vector<float> samples;
        size_t onset = 0;
        // a few rounds: a tune that never sounds does not keep the test waiting
        long long bytes = atPlay + static_cast<long long>(wanted * sizeof(float));
        for (int round = 0; round < 3; ++round) {
            if (!WaitForSize(audio, bytes)) {
                ADD_FAILURE() << "the output stopped at " << FileSize(audio) << " bytes, short of " << bytes;
                break;
            }
            samples = ReadSamples(audio, static_cast<size_t>(bytes) / sizeof(float));
            onset = 0;
            while (onset < samples.size() && std::fabs(samples[onset]) < 1e-4f)
                ++onset;
            onset &= ~size_t(1);
            if (samples.size() - onset >= wanted)
                break;
            bytes = static_cast<long long>((onset + wanted) * sizeof(float));
        }
        BASSMOD_Free();
        return std::vector<float>(samples.begin() + static_cast<long>(onset), samples.end());
    }

    std::string dir;    // private temporary folder
    std::string tune;   // the tiny module written there
    std::string audio;  // the disk driver's output file
};

TEST_F(Music, PlayWritesAudibleSamples)
{
    std::vector<float> samples = PlaySeconds(kDemoFlags, 2.0);
    ASSERT_GE(samples.size(), static_cast<size_t>(2 * kRate * 2));
    float peak = PeakBetween(samples, 0.0, 2.0);
    EXPECT_GT(peak, 0.05f);
    EXPECT_LE(peak, 1.5f);
}

TEST_F(Music, NothingIsHeardBeforePlay)
{
    ASSERT_TRUE(BASSMOD_Init(-1, 44100, 0));
    ASSERT_TRUE(BASSMOD_MusicLoad(FALSE, tune.c_str(), 0, 0, kDemoFlags));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    BASSMOD_Free();
    EXPECT_EQ(PeakBetween(ReadSamples(audio), 0.0, 1000.0), 0.0f);
}

// The tiny tune lasts 2.56 s: with the loop flag it is still sounding seconds later, without it is silent.
TEST_F(Music, LoopFlagPlaysPastTheEnd)
{
    struct Row {
        DWORD flags;
        bool soundsLater;
    };
    const Row rows[] = {
        {kDemoFlags, true}, {MUSIC_FLAG_LOOP, true}, {kDemoFlags & ~MUSIC_FLAG_LOOP, false}, {0, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.flags);
        std::remove(audio.c_str());
        std::vector<float> samples = PlaySeconds(row.flags, 8.0);
        ASSERT_GE(samples.size(), static_cast<size_t>(8 * kRate * 2));
        EXPECT_GT(PeakBetween(samples, 0.0, 2.0), 0.05f);
        if (row.soundsLater)
            EXPECT_GT(PeakBetween(samples, 5.0, 8.0), 0.05f);
        else
            EXPECT_EQ(PeakBetween(samples, 3.0, 8.0), 0.0f);
    }
}

// What three measures of two seconds of the tune tell of its rendering.
struct Rendering {
    double sideToMid;  // energy of left minus right over that of left plus right: the stereo width
    double edges;      // energy of the left channel's sample-to-sample steps over its own: the sharpness
    double jump;       // the largest step of the left channel: a click where a note starts or stops
};

Rendering Measure(const std::vector<float>& samples, double seconds)
{
    Rendering measured = {0, 0, 0};
    double side = 0, mid = 0, steps = 0, energy = 0;
    const size_t frames = std::min(samples.size() / 2, static_cast<size_t>(seconds * kRate));
    for (size_t i = 1; i < frames; ++i) {
        const double left = samples[2 * i], right = samples[2 * i + 1], step = left - samples[2 * i - 2];
        side += (left - right) * (left - right);
        mid += (left + right) * (left + right);
        steps += step * step;
        energy += left * left;
        measured.jump = std::max(measured.jump, std::fabs(step));
    }
    measured.sideToMid = mid > 0 ? side / mid : 0;
    measured.edges = energy > 0 ? steps / energy : 0;
    return measured;
}

// The tune's two voices stand hard left and hard right, its sample is a square wave played well below the output
// rate, and its notes start at full volume: soft stereo narrows the voices (side to mid about 0.11 instead of 0.25),
// smooth interpolation rounds the square's corners that plain resampling keeps as steps (edges about 0.03 instead
// of 0.11), and volume ramping softens the note starts (with smooth interpolation a largest step of about 0.2
// instead of 0.5).
TEST_F(Music, SoftStereoSmoothAndRampFlagsEachShapeTheSound)
{
    struct Row {
        DWORD flags;
        bool narrow, smooth, ramped;  // ramped is judged only when smooth, since plain resampling steps hide it
    };
    const Row rows[] = {
        {kDemoFlags, true, true, true},
        {kDemoFlags & ~MUSIC_FLAG_SOFT_STEREO, false, true, true},
        {kDemoFlags & ~MUSIC_FLAG_SMOOTH, true, false, true},
        {kDemoFlags & ~MUSIC_FLAG_RAMP, true, true, false},
        {MUSIC_FLAG_LOOP, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.flags);
        std::remove(audio.c_str());
        const std::vector<float> samples = PlaySeconds(row.flags, 2.0);
        ASSERT_GE(samples.size(), static_cast<size_t>(2 * kRate * 2));
        const Rendering measured = Measure(samples, 2.0);
        EXPECT_EQ(measured.sideToMid < 0.18, row.narrow) << "side to mid " << measured.sideToMid;
        EXPECT_EQ(measured.edges < 0.06, row.smooth) << "edges " << measured.edges;
        if (row.smooth) {
            EXPECT_EQ(measured.jump < 0.35, row.ramped) << "largest step " << measured.jump;
        }
    }
}

TEST_F(Music, LoadFailuresHoldNothing)
{
    const std::string missing = dir + "/missing.mod";
    const std::string empty = dir + "/empty.mod";
    const std::string folder = dir + "/folder.mod";
    const std::string noise = dir + "/noise.mod";
    const std::string huge = dir + "/huge.mod";
    // A name that nobody can open, root included: a link that leads back to itself.
    const std::string locked = dir + "/looping.mod";
    WriteBytes(empty, {});
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    std::vector<unsigned char> randomBytes(4096);
    unsigned seed = 12345;
    for (unsigned char& b : randomBytes) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<unsigned char>(seed >> 16);
    }
    WriteBytes(noise, randomBytes);
    std::vector<unsigned char> good = MakeTinyModule();
    WriteBytes(huge, good);
    ASSERT_EQ(truncate(huge.c_str(), 64LL * 1024 * 1024 + 1), 0);
    ASSERT_EQ(symlink("looping.mod", locked.c_str()), 0);
    // Cut inside its pattern, and one byte short of its sample data.
    const std::string shortPatterns = dir + "/short-patterns.mod";
    const std::string shortSamples = dir + "/short-samples.mod";
    WriteBytes(shortPatterns, std::vector<unsigned char>(good.begin(), good.begin() + 1084 + 512));
    WriteBytes(shortSamples, std::vector<unsigned char>(good.begin(), good.end() - 1));

    struct Row {
        const char* what;
        std::string path;
    };
    const Row rows[] = {{"missing", missing},
                        {"empty", empty},
                        {"directory", folder},
                        {"random bytes", noise},
                        {"over 64 MiB", huge},
                        {"cannot be opened", locked},
                        {"cut in its patterns", shortPatterns},
                        {"cut in its samples", shortSamples}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(BASSMOD_Init(-1, 44100, 0));
        EXPECT_FALSE(BASSMOD_MusicLoad(FALSE, row.path.c_str(), 0, 0, kDemoFlags));
        EXPECT_FALSE(BASSMOD_MusicPlay()) << "a tune is held after a failed load";
        BASSMOD_Free();
    }

    // A failed load also lets go of the tune loaded before it; the device still works afterwards.
    ASSERT_TRUE(BASSMOD_Init(-1, 44100, 0));
    ASSERT_TRUE(BASSMOD_MusicLoad(FALSE, tune.c_str(), 0, 0, kDemoFlags));
    EXPECT_FALSE(BASSMOD_MusicLoad(FALSE, noise.c_str(), 0, 0, kDemoFlags));
    EXPECT_FALSE(BASSMOD_MusicPlay());
    BASSMOD_Free();
    std::remove(audio.c_str());
    std::vector<float> samples = PlaySeconds(kDemoFlags, 1.0);
    EXPECT_GT(PeakBetween(samples, 0.0, 1.0), 0.05f);
}

// The read loop both back ends share, fed by a scripted file: each entry is what one read call gets (a negative
// number is a read error); once the entries run out the file is at its end.
TEST(TuneBytes, RefusesFilesThatGrowOrHaveNoSize)
{
    struct Row {
        const char* what;
        long long size;  // the size the file had when it was opened
        std::vector<long long> reads;
        bool read;    // the read is accepted
        size_t kept;  // bytes held after an accepted read
    };
    const long long kLargest = 64LL * 1024 * 1024;
    const Row rows[] = {
        {"in one read", 100, {100}, true, 100},
        {"in pieces", 100, {30, 30, 40}, true, 100},
        {"grown while read", 100, {100, 1}, false, 0},
        {"grown in the first read", 100, {101}, false, 0},
        {"shorter than its size", 100, {60}, true, 60},
        {"a read error", 100, {50, -1}, false, 0},
        {"nothing to read", 100, {}, false, 0},
        {"empty", 0, {}, false, 0},
        {"negative size", -1, {}, false, 0},
        {"over 64 MiB", kLargest + 1, {}, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        size_t next = 0;
        size_t calls = 0;
        auto read = [&](char* into, size_t most) -> long long {
            ++calls;
            if (next == row.reads.size())
                return 0;
            long long got = row.reads[next++];
            if (got > 0) {
                EXPECT_LE(static_cast<size_t>(got), most) << "the scripted read asks for more than the room left";
                std::memset(into, 'a' + static_cast<int>(next), static_cast<size_t>(got));
            }
            return got;
        };
        std::vector<char> data;
        EXPECT_EQ(ReadTuneBytes(row.size, read, &data), row.read);
        if (row.read) {
            EXPECT_EQ(data.size(), row.kept);
        }
        if (row.size <= 0 || row.size > kLargest) {
            EXPECT_EQ(calls, 0u) << "a file of a refused size is not read";
        }
    }
}

TEST_F(Music, CallsWithoutInitFail)
{
    EXPECT_FALSE(BASSMOD_MusicLoad(FALSE, tune.c_str(), 0, 0, kDemoFlags));
    EXPECT_FALSE(BASSMOD_MusicPlay());
    BASSMOD_Free();
}

TEST_F(Music, FreeTwiceIsHarmless)
{
    BASSMOD_Free();
    ASSERT_TRUE(BASSMOD_Init(-1, 44100, 0));
    ASSERT_TRUE(BASSMOD_MusicLoad(FALSE, tune.c_str(), 0, 0, kDemoFlags));
    ASSERT_TRUE(BASSMOD_MusicPlay());
    BASSMOD_Free();
    BASSMOD_Free();
    EXPECT_FALSE(BASSMOD_MusicPlay());
    EXPECT_TRUE(BASSMOD_Init(-1, 44100, 0));
}

TEST_F(Music, SecondInitWithoutFreeFails)
{
    ASSERT_TRUE(BASSMOD_Init(-1, 44100, 0));
    EXPECT_FALSE(BASSMOD_Init(-1, 44100, 0));
    EXPECT_TRUE(BASSMOD_MusicLoad(FALSE, tune.c_str(), 0, 0, kDemoFlags));
}

// No output: a driver SDL does not have, and a driver that starts but whose device cannot be opened.
TEST_F(Music, InitFailsWithoutOutput)
{
    struct Row {
        const char* driver;
        const char* device;
    };
    const Row rows[] = {{"no-such-driver", nullptr}, {"alsa", "hw:99,0"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.driver);
        setenv("SDL_AUDIODRIVER", row.driver, 1);
        if (row.device)
            setenv("AUDIODEV", row.device, 1);
        EXPECT_FALSE(BASSMOD_Init(-1, 44100, 0));
        EXPECT_FALSE(BASSMOD_MusicLoad(FALSE, tune.c_str(), 0, 0, kDemoFlags));
        BASSMOD_Free();
        unsetenv("AUDIODEV");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        EXPECT_TRUE(BASSMOD_Init(-1, 44100, 0));
        BASSMOD_Free();
    }
}

// Each call does its work, and fails when its seam is set: the version the demo asks for, the device, the tune's
// loading and playing, and the release of the tune.
TEST_F(Music, EachCallWorksAndFailsThroughItsSeam)
{
    const std::string path = tune;
    auto init = [] { ASSERT_TRUE(BASSMOD_Init(-1, 44100, 0)); };
    auto initAndLoad = [path] {
        ASSERT_TRUE(BASSMOD_Init(-1, 44100, 0));
        ASSERT_TRUE(BASSMOD_MusicLoad(FALSE, path.c_str(), 0, 0, kDemoFlags));
    };
    struct Row {
        const char* call;
        std::function<void()> before;  // what the call needs done first
        std::function<bool()> works;   // makes the call; true when it did its work
    };
    const Row rows[] = {
        {"BASSMOD_GetVersion", [] {}, [] { return BASSMOD_GetVersion() == 2u; }},
        {"BASSMOD_Init", [] {}, [] { return BASSMOD_Init(-1, 44100, 0) != FALSE; }},
        {"BASSMOD_MusicLoad", init,
         [path] { return BASSMOD_MusicLoad(FALSE, path.c_str(), 0, 0, kDemoFlags) != FALSE; }},
        {"BASSMOD_MusicPlay", initAndLoad, [] { return BASSMOD_MusicPlay() != FALSE; }},
        // a release that fails keeps the tune, which still plays afterwards
        {"BASSMOD_Free", initAndLoad,
         [] {
             BASSMOD_Free();
             SeamReset();
             return BASSMOD_MusicPlay() == FALSE;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.call);
        for (bool failing : {false, true}) {
            SeamReset();
            row.before();
            if (failing)
                SeamFailCall(row.call);
            EXPECT_EQ(row.works(), !failing);
            SeamReset();
            BASSMOD_Free();
        }
    }
}

using MusicDeathTest = Music;

std::string lateCheckFile;  // the disk audio file that the late exit handler watches

// Checks, as a late exit handler, that the audio thread has stopped writing before later handlers run.
void CheckAudioStoppedAtExit()
{
    long long before = FileSize(lateCheckFile);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (FileSize(lateCheckFile) != before)
        _exit(3);
}

// Loads and plays the tiny tune, lets it play for a moment and ends the process with exit(0) in mid-play.
[[noreturn]] void PlayThenExit(const std::string& tune, const std::string& audio, int delayMs)
{
    alarm(20);
    lateCheckFile = audio;
    std::atexit(CheckAudioStoppedAtExit);
    if (!BASSMOD_Init(-1, 44100, 0) || !BASSMOD_MusicLoad(FALSE, tune.c_str(), 0, 0, kDemoFlags) ||
        !BASSMOD_MusicPlay())
        _exit(4);
    if (!WaitForSize(audio, 64 * 1024))
        _exit(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    std::exit(0);
}

// exit() in the middle of playback, at several moments, in a fresh process: it ends with status 0 and
// the audio thread has already stopped when the exit handlers registered before Init run (as static destructors
// of anything made before would).
TEST_F(MusicDeathTest, ExitDuringPlaybackIsClean)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int delaysMs[] = {0, 3, 40, 200};
    for (int delay : delaysMs) {
        SCOPED_TRACE(delay);
        std::remove(audio.c_str());
        EXPECT_EXIT(PlayThenExit(tune, audio, delay), ::testing::ExitedWithCode(0), "");
        EXPECT_GT(FileSize(audio), 64 * 1024);
    }
}

}  // namespace
