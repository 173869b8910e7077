// test_capture_options.cpp -- the capture's command line: frame lists and ranges, the outputs, mistakes refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/capture/frame_list.h"
#include "tools/capture/options.h"

namespace {

struct ListCase {
    const char* text;
    bool good;
    std::vector<int> frames;  // when good: all frames, ascending
    const char* reasonPart;   // when refused: a piece of the reason
};

TEST(CaptureFrameList, ReadsNumbersAndRangesAndRefusesMalformedLists)
{
    const ListCase cases[] = {
        {"7", true, {7}, ""},
        {"1,1001,2000-2002", true, {1, 1001, 2000, 2001, 2002}, ""},
        {"5-5", true, {5}, ""},
        {"9,3-4,1", true, {1, 3, 4, 9}, ""},
        {"3-6,4-8,6", true, {3, 4, 5, 6, 7, 8}, ""},
        {"999999", true, {999999}, ""},
        {"", false, {}, "is not a frame number"},
        {"0", false, {}, "is not a frame number"},
        {"1000000", false, {}, "is not a frame number"},
        {"99999999999999999999", false, {}, "is not a frame number"},
        {"-5", false, {}, "is not a frame number"},
        {"5-", false, {}, "is not a frame number"},
        {"1,,2", false, {}, "is not a frame number"},
        {"1,", false, {}, "is not a frame number"},
        {"1-2-3", false, {}, "is not a frame number"},
        {" 1", false, {}, "is not a frame number"},
        {"1.5", false, {}, "is not a frame number"},
        {"+3", false, {}, "is not a frame number"},
        {"a-b", false, {}, "is not a frame number"},
        {"10-2", false, {}, "runs backwards"},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(std::string("list \"") + c.text + "\"");
        std::vector<int> frames = {42};
        std::string reason;
        bool good = ParseFrameList(c.text, &frames, &reason);
        EXPECT_EQ(good, c.good) << reason;
        if (c.good)
            EXPECT_EQ(frames, c.frames);
        else
            EXPECT_NE(reason.find(c.reasonPart), std::string::npos) << reason;
    }
}

// Parses a command line given as words after the program's name.
bool Parse(std::vector<std::string> words, CaptureOptions* options, std::string* reason)
{
    words.insert(words.begin(), "vornazava-capture");
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    return ParseCaptureOptions(static_cast<int>(words.size()), argv.data(), options, reason);
}

TEST(CaptureOptions, DefaultsToOneWholeCycle)
{
    CaptureOptions options;
    std::string reason;
    ASSERT_TRUE(Parse({"--video", "out.mp4"}, &options, &reason)) << reason;
    ASSERT_EQ(options.frames.size(), 3000u);
    EXPECT_EQ(options.frames.front(), 1);
    EXPECT_EQ(options.frames.back(), 3000);
    EXPECT_EQ(options.videoFile, "out.mp4");
    EXPECT_EQ(options.pngFolder, "");
    EXPECT_FALSE(options.help);
}

TEST(CaptureOptions, TakesBothOutputsInEitherSpelling)
{
    CaptureOptions options;
    std::string reason;
    ASSERT_TRUE(Parse({"--png=shots", "--frames", "2,4", "--video", "v.mp4"}, &options, &reason)) << reason;
    EXPECT_EQ(options.pngFolder, "shots");
    EXPECT_EQ(options.videoFile, "v.mp4");
    EXPECT_EQ(options.frames, (std::vector<int>{2, 4}));
    ASSERT_TRUE(Parse({"--frames=1-3", "--png", "p"}, &options, &reason)) << reason;
    EXPECT_EQ(options.frames, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(options.videoFile, "");
}

TEST(CaptureOptions, HelpNeedsNothingElse)
{
    CaptureOptions options;
    std::string reason;
    ASSERT_TRUE(Parse({"--help"}, &options, &reason)) << reason;
    EXPECT_TRUE(options.help);
    EXPECT_NE(std::string(CaptureUsage()).find("--frames LIST"), std::string::npos);
    ASSERT_TRUE(Parse({"--version"}, &options, &reason)) << reason;
    EXPECT_TRUE(options.version);
    EXPECT_FALSE(options.help);
}

TEST(CaptureOptions, TakesTheDataFolder)
{
    CaptureOptions options;
    std::string reason;
    ASSERT_TRUE(Parse({"--png", "p"}, &options, &reason)) << reason;
    EXPECT_EQ(options.dataFolder, "") << "no --data: the default folder";
    ASSERT_TRUE(Parse({"--data", "/usr/share/games/vornazava", "--png", "p"}, &options, &reason)) << reason;
    EXPECT_EQ(options.dataFolder, "/usr/share/games/vornazava");
}

struct RefusedLine {
    std::vector<std::string> words;
    const char* reasonPart;
};

TEST(CaptureOptions, RefusesMistakesWithAReason)
{
    const RefusedLine lines[] = {
        {{}, "nothing to write"},
        {{"--frames", "1-10"}, "nothing to write"},
        {{"--png"}, "--png needs a value"},
        {{"--video", "a.mp4", "--frames"}, "--frames needs a value"},
        {{"--png", ""}, "--png needs a non-empty value"},
        {{"--video="}, "--video needs a non-empty value"},
        {{"--png", "a", "--png", "b"}, "--png given twice"},
        {{"--video", "a", "--video", "b"}, "--video given twice"},
        {{"--png", "a", "--data", "b", "--data=c"}, "--data given twice"},
        {{"--png", "a", "--data="}, "--data needs a non-empty value"},
        {{"--png", "a", "--frames", "1", "--frames", "2"}, "--frames given twice"},
        {{"--png", "a", "--fps", "30"}, "unknown option --fps"},
        {{"--png", "a", "-x"}, "unknown option -x"},
        {{"--png", "a", "extra"}, "unexpected argument \"extra\""},
        {{"--png", "a", "--frames", "3-1"}, "--frames: the range \"3-1\" runs backwards"},
        {{"--png", "a", "--frames", "0"}, "--frames: \"0\" is not a frame number"},
    };
    for (const RefusedLine& line : lines) {
        std::string shown;
        for (const std::string& word : line.words)
            shown += " [" + word + "]";
        SCOPED_TRACE("command line" + shown);
        CaptureOptions options;
        std::string reason;
        EXPECT_FALSE(Parse(line.words, &options, &reason));
        EXPECT_NE(reason.find(line.reasonPart), std::string::npos) << reason;
    }
}

}  // namespace
