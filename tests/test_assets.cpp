// test_assets.cpp -- checks the data that the asset maker writes: the tune as libopenmpt plays it, the images as SDL reads them.
#include <gtest/gtest.h>

#include <SDL.h>
#include <libopenmpt/libopenmpt.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "data/data_files.h"
#include "small_disk.h"

namespace fs = std::filesystem;

static const int kRate = 44100;

// Runs the asset maker with the given arguments and returns its exit status.
static int RunAssetMaker(const std::string& arguments)
{
    std::string command = std::string(VZ_BUILD_DIR) + "/vornazava-assets " + arguments + " 2>/dev/null";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Returns the bytes of a file (empty if it cannot be read).
static std::vector<uint8_t> ReadBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Makes a fresh private folder for one run of the asset maker.
static fs::path MakeFolder(const char* name)
{
    fs::path folder = fs::temp_directory_path() / ("vz-assets-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// One run of the asset maker shared by the tests, and the tune rendered once through the song and beyond its end.
class Assets : public ::testing::Test {
protected:
    static fs::path folder;
    static std::vector<uint8_t> tune;
    static double duration;
    static std::vector<float> audio;
    static size_t loopFrame;

    static void SetUpTestSuite()
    {
        folder = MakeFolder("a");
        ASSERT_EQ(RunAssetMaker(folder.string()), 0);
        tune = ReadBytes(folder / "XMAS2.MOD");
        ASSERT_FALSE(tune.empty());
        openmpt::module player(tune);
        player.set_repeat_count(-1);
        duration = player.get_duration_seconds();
        // Rendered in small steps, so that the frame where the order list jumps back to its start is known closely.
        const size_t step = 64;
        size_t frames = static_cast<size_t>((duration + 6.0) * kRate);
        audio.assign(frames * 2, 0.0f);
        size_t done = 0;
        int lastOrder = 0;
        while (done < frames) {
            size_t got = player.read_interleaved_stereo(kRate, std::min(step, frames - done), &audio[done * 2]);
            if (got == 0)
                break;
            done += got;
            int order = player.get_current_order();
            if (order == 0 && lastOrder > 0 && loopFrame == 0)
                loopFrame = done;
            lastOrder = order;
        }
        audio.resize(done * 2);
    }

    static void TearDownTestSuite() { fs::remove_all(folder); }

    // Returns the RMS level in dBFS of both channels between two times in seconds.
    static double LevelDb(double from, double to)
    {
        size_t a = static_cast<size_t>(from * kRate) * 2,
               b = std::min(audio.size(), static_cast<size_t>(to * kRate) * 2);
        double sum = 0.0;
        for (size_t i = a; i < b; ++i)
            sum += double(audio[i]) * audio[i];
        return 10.0 * std::log10(sum / std::max<size_t>(1, b - a) + 1e-30);
    }
};
fs::path Assets::folder;
std::vector<uint8_t> Assets::tune;
double Assets::duration = 0.0;
std::vector<float> Assets::audio;
size_t Assets::loopFrame = 0;

TEST_F(Assets, TuneIsAFourChannelProTrackerModuleOfAtLeastAMinute)
{
    ASSERT_GT(tune.size(), 1084u);
    EXPECT_EQ(std::string(tune.begin() + 1080, tune.begin() + 1084), "M.K.");
    openmpt::module player(tune);
    EXPECT_EQ(player.get_metadata("type"), "mod");
    EXPECT_EQ(player.get_num_channels(), 4);
    EXPECT_EQ(player.get_num_samples(), 31);
    EXPECT_FALSE(player.get_metadata("title").empty());
    for (int p = 0; p < player.get_num_patterns(); ++p)
        EXPECT_EQ(player.get_pattern_num_rows(p), 64) << "pattern " << p;
    EXPECT_GE(duration, 60.0);
    EXPECT_LE(duration, 600.0);
}

TEST_F(Assets, EveryChannelPlaysNotesInEveryPatternOfTheSong)
{
    openmpt::module player(tune);
    ASSERT_GT(player.get_num_orders(), 0);
    for (int order = 0; order < player.get_num_orders(); ++order) {
        int pattern = player.get_order_pattern(order);
        for (int channel = 0; channel < 4; ++channel) {
            int notes = 0;
            for (int row = 0; row < player.get_pattern_num_rows(pattern); ++row) {
                int note = player.get_pattern_row_channel_command(pattern, row, channel, openmpt::module::command_note);
                if (note >= 1 && note <= 120)
                    ++notes;
            }
            EXPECT_GT(notes, 0) << "order " << order << " pattern " << pattern << " channel " << channel;
        }
    }
}

TEST_F(Assets, TuneStaysBelowFullScaleAtAPartyLevel)
{
    size_t end = static_cast<size_t>(duration * kRate) * 2;
    ASSERT_GE(audio.size(), end);
    float peak = 0.0f;
    for (size_t i = 0; i < end; ++i)
        peak = std::max(peak, std::fabs(audio[i]));
    EXPECT_LT(peak, 1.0f);
    double rms = LevelDb(0.0, duration);
    EXPECT_GE(rms, -20.0);
    EXPECT_LE(rms, -10.0);
}

TEST_F(Assets, TuneHasNoSilenceLongerThanASecond)
{
    const size_t block = kRate / 100;
    size_t end = static_cast<size_t>(duration * kRate);
    int quietBlocks = 0, longest = 0;
    for (size_t start = 0; start + block <= end; start += block) {
        float peak = 0.0f;
        for (size_t i = start * 2; i < (start + block) * 2; ++i)
            peak = std::max(peak, std::fabs(audio[i]));
        quietBlocks = peak < 0.001f ? quietBlocks + 1 : 0;
        longest = std::max(longest, quietBlocks);
    }
    EXPECT_LE(longest, 100) << "a silence of " << longest * 10 << " ms";
}

TEST_F(Assets, SongLoopsBackToItsStart)
{
    ASSERT_GE(audio.size(), static_cast<size_t>((duration + 5.0) * kRate) * 2)
        << "the music stopped at the end of the song";
    ASSERT_GT(loopFrame, 0u) << "the song never went back to its first order";
    EXPECT_NEAR(loopFrame / double(kRate), duration, 0.5);
    double again = loopFrame / double(kRate);
    EXPECT_NEAR(LevelDb(again + 1.5, again + 5.5), LevelDb(1.5, 5.5), 1.0);
    // The second pass plays what the first did: near the jump, some alignment of the two stretches matches closely.
    // (The very first row of the first pass runs at the player's default pace, so the comparison starts later.)
    size_t from = kRate * 3 / 2, length = 4 * kRate;
    double best = -1.0;
    for (long lag = -256; lag <= 256; ++lag) {
        size_t a = from * 2, b = (loopFrame + lag + from) * 2;
        double ab = 0.0, aa = 0.0, bb = 0.0;
        for (size_t i = 0; i < length * 2; ++i) {
            ab += double(audio[a + i]) * audio[b + i];
            aa += double(audio[a + i]) * audio[a + i];
            bb += double(audio[b + i]) * audio[b + i];
        }
        best = std::max(best, ab / std::sqrt(aa * bb + 1e-30));
    }
    EXPECT_GT(best, 0.99);
}

// The size and encoding that each image must have: bits per pixel and BMP compression (0 none, 1 RLE8).
struct ImageCase {
    const char* file;
    int width;
    int height;
    int bits;
    int compression;
};

TEST_F(Assets, ImagesDecodeToTheirSizesAndEncodings)
{
    const ImageCase cases[] = {{"texture/image1.bmp", 256, 256, 24, 0},
                               {"texture/image2.bmp", 256, 256, 8, 1},
                               {"texture/image3.bmp", 64, 64, 24, 0}};
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<uint8_t> bytes = ReadBytes(folder / c.file);
        ASSERT_GT(bytes.size(), 54u);
        auto field = [&](size_t at, int size) {
            uint32_t v = 0;
            for (int i = size - 1; i >= 0; --i)
                v = (v << 8) | bytes[at + i];
            return v;
        };
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        EXPECT_EQ(field(2, 4), bytes.size());
        EXPECT_EQ(field(14, 4), 40u);
        EXPECT_EQ(field(28, 2), static_cast<uint32_t>(c.bits));
        EXPECT_EQ(field(30, 4), static_cast<uint32_t>(c.compression));
        SDL_Surface* surface = SDL_LoadBMP((folder / c.file).string().c_str());
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        EXPECT_EQ(surface->w, c.width);
        EXPECT_EQ(surface->h, c.height);
        EXPECT_EQ(surface->format->BitsPerPixel, c.bits);
        EXPECT_EQ(surface->format->palette != nullptr, c.bits == 8);
        SDL_FreeSurface(surface);
    }
}

// Loads an image with SDL and returns its pixels as red, green, blue bytes, rows from the top.
static std::vector<uint8_t> LoadRgb(const fs::path& path, int& width, int& height)
{
    std::vector<uint8_t> rgb;
    SDL_Surface* surface = SDL_LoadBMP(path.string().c_str());
    if (!surface)
        return rgb;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(surface);
    if (!converted)
        return rgb;
    width = converted->w;
    height = converted->h;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(converted->pixels) + y * converted->pitch;
        rgb.insert(rgb.end(), row, row + width * 3);
    }
    SDL_FreeSurface(converted);
    return rgb;
}

TEST_F(Assets, SparkleBorderIsBlackButForItsFourBrightCorners)
{
    int w = 0, h = 0;
    std::vector<uint8_t> rgb = LoadRgb(folder / "texture/image3.bmp", w, h);
    ASSERT_EQ(rgb.size(), 64u * 64u * 3u);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            bool corner = (x == 0 || x == w - 1) && (y == 0 || y == h - 1);
            const uint8_t* p = &rgb[(y * w + x) * 3];
            if (corner) {
                EXPECT_GE(std::min({p[0], p[1], p[2]}), 200) << "corner " << x << "," << y;
            } else if (border) {
                EXPECT_EQ(p[0] | p[1] | p[2], 0) << "border " << x << "," << y;
            }
        }
    }
    const uint8_t* centre = &rgb[(32 * w + 32) * 3];
    EXPECT_GE(std::min({centre[0], centre[1], centre[2]}), 200);
}

TEST_F(Assets, FloorIsOfMiddleBrightness)
{
    int w = 0, h = 0;
    std::vector<uint8_t> rgb = LoadRgb(folder / "texture/image1.bmp", w, h);
    ASSERT_EQ(rgb.size(), 256u * 256u * 3u);
    double sum = 0.0;
    for (size_t i = 0; i < rgb.size(); i += 3)
        sum += 0.2126 * rgb[i] + 0.7152 * rgb[i + 1] + 0.0722 * rgb[i + 2];
    double mean = sum / (rgb.size() / 3) / 255.0;
    EXPECT_GT(mean, 0.3);
    EXPECT_LT(mean, 0.6);
}

TEST_F(Assets, TwoRunsWriteTheSameBytes)
{
    fs::path second = MakeFolder("b");
    ASSERT_EQ(RunAssetMaker(second.string()), 0);
    for (const char* file : kDataFiles) {
        std::vector<uint8_t> one = ReadBytes(folder / file), two = ReadBytes(second / file);
        EXPECT_FALSE(one.empty()) << file;
        EXPECT_TRUE(one == two) << file << " differs between runs";
    }
    fs::remove_all(second);
}

TEST_F(Assets, RendersTheTuneToAStereoWav)
{
    fs::path wav = folder / "tune.wav";
    ASSERT_EQ(RunAssetMaker("--wav " + wav.string() + " --seconds 2"), 0);
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    ASSERT_NE(SDL_LoadWAV(wav.string().c_str(), &spec, &buffer, &length), nullptr) << SDL_GetError();
    EXPECT_EQ(spec.freq, kRate);
    EXPECT_EQ(spec.channels, 2);
    EXPECT_EQ(spec.format, AUDIO_S16LSB);
    EXPECT_EQ(length, 2u * kRate * 4u);
    SDL_FreeWAV(buffer);
}

// Runs the asset maker with its output redirected as given (" 2>/dev/null" keeps standard output, " 2>&1 >/dev/null"
// standard error); gives what it printed there and its status.
static std::string AssetMakerPrints(const std::string& arguments, const char* redirect, int* status)
{
    std::string command = std::string(VZ_BUILD_DIR) + "/vornazava-assets " + arguments + redirect;
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char chunk[256];
    for (size_t got; pipe && (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        out.append(chunk, got);
    int result = pipe ? pclose(pipe) : -1;
    *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return out;
}

// What the asset maker printed on standard output, and its status.
static std::string AssetMakerOutput(const std::string& arguments, int* status)
{
    return AssetMakerPrints(arguments, " 2>/dev/null", status);
}

TEST(AssetMaker, HelpPrintsTheUsageOnStandardOutput)
{
    int status = -1;
    std::string usage = AssetMakerOutput("--help", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(usage.rfind("usage: vornazava-assets DIR\n", 0), 0u) << usage;
    EXPECT_NE(usage.find("--wav FILE"), std::string::npos) << usage;
    EXPECT_EQ(AssetMakerOutput("--hlep", &status), "") << "a wrong argument's usage goes to standard error";
    EXPECT_EQ(status, 2);
    EXPECT_EQ(AssetMakerOutput("--version", &status), std::string("vornazava-assets ") + VZ_VERSION + "\n");
    EXPECT_EQ(status, 0);
}

TEST(AssetMaker, RefusesBadArgumentsAndUnwritableFolders)
{
    fs::path folder = MakeFolder("c");
    std::ofstream(folder / "file") << "x";
    const std::string cases[] = {
        "", "a b", "--wav", "--wav x --seconds", "--wav x --seconds zero", (folder / "file" / "sub").string()};
    for (const std::string& arguments : cases)
        EXPECT_NE(RunAssetMaker(arguments), 0) << "'" << arguments << "'";
    EXPECT_FALSE(fs::exists(folder / "x"));
    fs::remove_all(folder);
}

// Two runs of the asset maker, one after the other, on a disk too small for what it writes.
struct FullDiskCase {
    const char* name;
    const char* size;                  // of the disk, as tmpfs takes it
    const char* arguments;             // {disk} stands for the small disk's folder
    const char* failedFiles[2];        // the file that each run's line must name, under the disk
    std::vector<std::string> left;     // everything on the disk after each run
    std::vector<std::string> wholeOf;  // files left in the folder a/ that must equal the asset maker's own
};

TEST_F(Assets, FullDiskLeavesNoPartOfAFileAndSaysWhy)
{
    // The tune is 75,802 bytes, the floor 196,662: 64 KiB takes neither, 96 KiB the tune alone, and there the second
    // run finds no room for a new tune beside the whole one of the first.
    const FullDiskCase cases[] = {
        {"the tune does not fit", "64k", "{disk}/a", {"a/XMAS2.MOD", "a/XMAS2.MOD"}, {"a", "a/texture"}, {}},
        {"the tune fits, the floor does not",
         "96k",
         "{disk}/a",
         {"a/texture/image1.bmp", "a/XMAS2.MOD"},
         {"a", "a/XMAS2.MOD", "a/texture"},
         {"XMAS2.MOD"}},
        {"the rendered tune does not fit",
         "64k",
         "--wav {disk}/tune.wav --seconds 2",
         {"tune.wav", "tune.wav"},
         {},
         {}},
    };
    for (const FullDiskCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " (" + c.size + ")");
        fs::path disk;
        std::string why;
        if (!MountSmallDisk("assets", c.size, &disk, &why))
            GTEST_SKIP() << why;
        std::string arguments = c.arguments;
        arguments.replace(arguments.find("{disk}"), 6, disk.string());
        for (const char* failed : c.failedFiles) {
            int status = -1;
            std::string err = AssetMakerPrints(arguments, " 2>&1 >/dev/null", &status);
            EXPECT_EQ(status, 1);
            EXPECT_EQ(err,
                      "vornazava-assets: cannot write " + (disk / failed).string() + ": No space left on device\n");
            EXPECT_EQ(EverythingUnder(disk), c.left) << "a part file or a temporary is left";
            for (const std::string& file : c.wholeOf)
                EXPECT_TRUE(ReadBytes(disk / "a" / file) == ReadBytes(folder / file)) << file << " is not whole";
        }
        UnmountSmallDisk(disk);
    }
}
