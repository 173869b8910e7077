// test_dib_reader.cpp -- LoadDibImage: every encoding against its pixels, each refusal with its box.
#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/seams.h"
#include "platform/win32.h"
#include "test_dib_files.h"
#include "textures/dib_image.h"
#include "textures/dib_test_hooks.h"

// What one load gave and what it left behind.
struct LoadOutcome {
    bool loaded;
    int32_t width;
    int32_t height;
    Bytes pixels;  // the pixel block as handed over
    int openFilesBefore;
    int openFilesAfter;
    std::vector<SeamBox> boxes;
};

static std::string testFolder;  // the private folder for the files the tests write

// Removes the test folder as the program ends.
static void RemoveTestFolder() { std::filesystem::remove_all(testFolder); }

// The private folder for the files the tests write, made on first use.
static const std::string& TestFolder()
{
    if (testFolder.empty()) {
        char pattern[] = "/tmp/vz-dib-XXXXXX";
        testFolder = mkdtemp(pattern);
        atexit(RemoveTestFolder);
    }
    return testFolder;
}

// Writes bytes to a file of the test folder and returns its path.
static std::string WriteFile(const std::string& name, const Bytes& bytes)
{
    std::string path = TestFolder() + "/" + name;
    FILE* file = fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr) << path;
    if (file) {
        if (!bytes.empty())
            fwrite(bytes.data(), 1, bytes.size(), file);
        fclose(file);
    }
    return path;
}

// Counts the process's open file descriptors.
static int CountOpenFiles()
{
    int count = 0;
    DIR* folder = opendir("/proc/self/fd");
    while (dirent* entry = readdir(folder))
        count += entry->d_name[0] != '.';
    closedir(folder);
    return count;
}

// A window of the platform layer that holds the keyboard focus, so that box owners can be checked.
static HWND FocusWindow()
{
    static HWND window = nullptr;
    if (!window) {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "DibReaderTest";
        RegisterClassA(&windowClass);
        window = CreateWindowExA(0, "DibReaderTest", "focus", WS_OVERLAPPEDWINDOW, 0, 0, 64, 64, nullptr, nullptr,
                                 windowClass.hInstance, nullptr);
        SetFocus(window);
    }
    return window;
}

// Loads a file with boxes answered and records the outcome; the image is released here. The focus window exists and
// has the keyboard, so that the owner of a box can be told.
static LoadOutcome Load(const char* path, int failingAllocation = 0)
{
    LoadOutcome outcome = {};
    const HWND focus = FocusWindow();
    EXPECT_NE(focus, nullptr);
    EXPECT_EQ(GetFocus(), focus);
    SeamReset();
    SeamScriptBoxAnswers({IDOK, IDOK});
    DibFailAllocation(failingAllocation);
    outcome.openFilesBefore = CountOpenFiles();
    RgbImage* image = LoadDibImage(path);
    outcome.openFilesAfter = CountOpenFiles();
    outcome.loaded = image != nullptr;
    if (image) {
        outcome.width = image->width;
        outcome.height = image->height;
        outcome.pixels.assign(image->pixels, image->pixels + size_t(image->width) * size_t(image->height) * 3);
    }
    ReleaseDibImage(image);
    outcome.boxes = SeamBoxes();
    SeamReset();
    return outcome;
}

// Turns 0xRRGGBB colours into packed red, green, blue bytes.
static Bytes ColourBytes(const std::vector<uint32_t>& colours)
{
    Bytes bytes;
    for (uint32_t colour : colours) {
        bytes.push_back(uint8_t(colour >> 16));
        bytes.push_back(uint8_t(colour >> 8));
        bytes.push_back(uint8_t(colour));
    }
    return bytes;
}

// Checks a refused load: one box with the text, owned by the focus window, caption "Error", OK only; no file left open.
static void ExpectRefused(const LoadOutcome& outcome, const std::string& text)
{
    EXPECT_FALSE(outcome.loaded);
    ASSERT_EQ(outcome.boxes.size(), 1u);
    EXPECT_EQ(outcome.boxes[0].text, text);
    EXPECT_EQ(outcome.boxes[0].caption, "Error");
    EXPECT_EQ(outcome.boxes[0].flags, UINT(MB_OK));
    EXPECT_EQ(outcome.boxes[0].owner, FocusWindow());
    EXPECT_EQ(outcome.openFilesAfter, outcome.openFilesBefore);
}

TEST(DibReader, LoadsEveryEncodingAndHeaderKind)
{
    // Fresh blocks come filled with a non-zero byte, so that pixels the reader never writes cannot pass as black.
    mallopt(M_PERTURB, 0x5a);
    for (const DibValidCase& test : ValidDibCases()) {
        SCOPED_TRACE(test.name);
        LoadOutcome outcome = Load(WriteFile("valid.bmp", test.file).c_str());
        ASSERT_TRUE(outcome.loaded);
        EXPECT_TRUE(outcome.boxes.empty());
        EXPECT_EQ(outcome.width, test.width);
        EXPECT_EQ(outcome.height, test.height);
        EXPECT_EQ(outcome.pixels, ColourBytes(test.colours));
        EXPECT_EQ(outcome.openFilesAfter, outcome.openFilesBefore);
    }
    mallopt(M_PERTURB, 0);
}

TEST(DibReader, RefusesBadFilesWithTheirText)
{
    for (const DibRefusedCase& test : RefusedDibCases()) {
        SCOPED_TRACE(test.name);
        ExpectRefused(Load(WriteFile("refused.bmp", test.file).c_str()), test.text);
    }
}

TEST(DibReader, FailsToOpenMissingEmptyOrUnreadableFiles)
{
    std::string folder = TestFolder() + "/a-folder.bmp";
    mkdir(folder.c_str(), 0700);
    // A FIFO with nobody writing to it: a blocking open would wait for a writer for ever.
    std::string fifo = TestFolder() + "/a-fifo.bmp";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string paths[] = {TestFolder() + "/missing.bmp", WriteFile("empty.bmp", {}), folder, fifo, "/dev/zero",
                                 "no-such-folder/image1.bmp"};
    alarm(20);  // a load that blocks ends the test program instead of hanging the suite
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        ExpectRefused(Load(path.c_str()), "Failed to open DIB file " + path + ".\n");
    }
    alarm(0);
    ExpectRefused(Load(nullptr), "Failed to open DIB file (null).\n");
}

// A FIFO that a writer fills with a good picture is still not a file: images come from regular files only.
TEST(DibReader, RefusesAFifoEvenWithAPictureInIt)
{
    std::string fifo = TestFolder() + "/fed-fifo.bmp";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const Bytes& picture = ValidDibCases().front().file;
    alarm(20);
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // lets the writer's open go through at once
    int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(write(writer, picture.data(), picture.size()), ssize_t(picture.size()));
    ExpectRefused(Load(fifo.c_str()), "Failed to open DIB file " + fifo + ".\n");
    close(writer);
    close(reader);
    alarm(0);
}

// The decoded-pixel budget: pictures of up to 2048 x 2048 pixels in any shape load, one row or column more is
// refused, and the refusal comes before any pixel memory is asked for.
TEST(DibReader, RefusesPicturesOverThePixelBudgetBeforeAllocating)
{
    struct Case {
        const char* name;
        int bitCount;  // 8: an RLE8 stream that is only an end of bitmap; 1: uncompressed, pixels all in the file
        int32_t width, height;
        bool loads;
    };
    const Case cases[] = {
        {"RLE8 2048 x 2048", 8, 2048, 2048, true},
        {"RLE8 16384 x 256", 8, 16384, 256, true},
        {"RLE8 2049 x 2048", 8, 2049, 2048, false},
        {"RLE8 16384 x 257", 8, 16384, 257, false},
        {"RLE8 2048 x -2049, top-down", 8, 2048, -2049, false},
        {"1-bit 2048 x 2048", 1, 2048, 2048, true},
        {"1-bit 2048 x 2049", 1, 2048, 2049, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        DibFileLayout layout;
        layout.width = test.width;
        layout.height = test.height;
        layout.bitCount = uint16_t(test.bitCount);
        layout.colorsUsed = 2;
        layout.palette = {0x000000, 0xFFFFFF};
        if (test.bitCount == 8) {
            layout.compression = 1;
            layout.pixels = {0, 1};
        } else {
            layout.pixels.assign(size_t((test.width + 31) / 32 * 4) * size_t(std::abs(test.height)), 0);
        }
        std::string path = WriteFile("budget.bmp", WriteDibFile(layout));
        LoadOutcome outcome = Load(path.c_str());
        EXPECT_EQ(outcome.loaded, test.loads);
        if (test.loads) {
            EXPECT_EQ(outcome.pixels.size(), size_t(test.width) * size_t(std::abs(test.height)) * 3);
            EXPECT_EQ(std::count(outcome.pixels.begin(), outcome.pixels.end(), 0), ptrdiff_t(outcome.pixels.size()));
            continue;
        }
        ExpectRefused(outcome, "Image file conversion error.");
        // Only the header's working copy is allocated: were a pixel block asked for, it would fail here.
        ExpectRefused(Load(path.c_str(), 2), "Image file conversion error.");
    }
}

TEST(DibReader, ReportsOutOfMemoryForEveryAllocation)
{
    for (const char* name : {"24-bit 5 x 2 with padded rows", "24-bit 8 x 2, rows without filler",
                             "RLE8 runs, absolute runs, a delta and line ends"}) {
        SCOPED_TRACE(name);
        const DibValidCase* test = nullptr;
        for (const DibValidCase& candidate : ValidDibCases())
            if (candidate.name == name)
                test = &candidate;
        ASSERT_NE(test, nullptr);
        std::string path = WriteFile("memory.bmp", test->file);
        int failing = 1;
        LoadOutcome outcome;
        for (; failing < 20; failing++) {
            SCOPED_TRACE(failing);
            outcome = Load(path.c_str(), failing);
            if (outcome.loaded)
                break;
            ExpectRefused(outcome, "Out of memory.");
        }
        EXPECT_GT(failing, 1);
        EXPECT_TRUE(outcome.loaded);
        EXPECT_EQ(outcome.pixels, ColourBytes(test->colours));
    }
}

TEST(DibReader, FirstFailingStepDecidesTheText)
{
    DibFileLayout unknownHeader;
    unknownHeader.headerSize = 124;
    unknownHeader.width = 0;
    unknownHeader.bitCount = 7;
    std::string path = WriteFile("order.bmp", WriteDibFile(unknownHeader));
    ExpectRefused(Load(path.c_str()), "Unknown DIB file format.");
    ExpectRefused(Load(path.c_str(), 1), "Out of memory.");
    ExpectRefused(Load(path.c_str(), 2), "Unknown DIB file format.");
}

// Loads a file through SDL and converts it to packed 24-bit rows, bottom row first like ours.
static bool LoadThroughSdl(const std::string& path, int32_t* width, int32_t* height, Bytes* pixels)
{
    SDL_Surface* surface = SDL_LoadBMP(path.c_str());
    if (!surface)
        return false;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(surface);
    if (!converted)
        return false;
    *width = converted->w;
    *height = converted->h;
    pixels->clear();
    for (int y = converted->h - 1; y >= 0; y--) {
        const uint8_t* row = static_cast<const uint8_t*>(converted->pixels) + size_t(y) * converted->pitch;
        pixels->insert(pixels->end(), row, row + size_t(converted->w) * 3);
    }
    SDL_FreeSurface(converted);
    return true;
}

TEST(DibReader, AgreesWithSdlOnWellFormedFiles)
{
    const char* const wellFormed[] = {
        "24-bit 5 x 2 with padded rows",
        "24-bit 8 x 2, rows without filler",
        "top-down 24-bit 4 x 3, rows without filler",
        "1-bit with a 12-byte header and 3-byte entries",
        "1-bit 9 wide, bits high first across bytes",
        "4-bit 5 wide",
        "8-bit with biClrUsed 0 uses 256 entries",
        "pixels taken from bfOffBits after a gap",
        "16-bit 5-5-5, top bit dropped, 31 gives 255",
        "16-bit 5-6-5 bit fields",
        "32-bit, alpha dropped",
        "32-bit bit fields, red in the low byte",
        "top-down rows become bottom-up",
        "top-down 5-6-5 bit fields",
        "16384 wide, the longest side taken",
        "RLE8 stream that paints every pixel",
        "RLE4 stream that paints every pixel",
    };
    int compared = 0;
    for (const DibValidCase& test : ValidDibCases()) {
        bool listed = false;
        for (const char* name : wellFormed)
            listed = listed || test.name == name;
        if (!listed)
            continue;
        SCOPED_TRACE(test.name);
        std::string path = WriteFile("sdl.bmp", test.file);
        int32_t width = 0, height = 0;
        Bytes sdlPixels;
        ASSERT_TRUE(LoadThroughSdl(path, &width, &height, &sdlPixels)) << SDL_GetError();
        LoadOutcome ours = Load(path.c_str());
        ASSERT_TRUE(ours.loaded);
        EXPECT_EQ(ours.width, width);
        EXPECT_EQ(ours.height, height);
        EXPECT_EQ(ours.pixels, sdlPixels);
        compared++;
    }
    EXPECT_EQ(compared, int(sizeof wellFormed / sizeof wellFormed[0]));
}
