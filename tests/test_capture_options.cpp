// test_capture_options.cpp -- the capture's command line: frame lists and ranges, the outputs, mistakes refused.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tools/capture/frame_list.h"
#include "tools/capture/options.h"

// Prints a range in failure messages (found beside FrameRange, in the global namespace).
void PrintTo(const FrameRange& range, std::ostream* out) { *out << range.first << "-" << range.last; }

namespace {

using Ranges = std::vector<FrameRange>;

// A table row; a refused row leaves frames empty because the check then looks only at the reason.
struct ListCase {
    const char* text;
    bool good;
    Ranges frames;           // when good: the merged ranges, ascending
    const char* reasonPart;  // when refused: a piece of the reason
};

// The list "1-999999,1-999999,...": 9 KB of text naming a billion frames, most of them many times over.
std::string ManyLongRanges()
{
    std::string list;
    // The first item goes in without a comma, since a leading comma would make an empty item,
    // which the parser refuses.
    for (int i = 0; i < 1000; ++i)
        list += (i ? ",1-" : "1-") + std::to_string(kLastFrameNumber);
    return list;
}

TEST(CaptureFrameList, ReadsNumbersAndRangesAndRefusesMalformedLists)
{
    // Rows cover order, overlap and touching ranges: "1-3,4-6,8" gives 1-6 and 8, because 4
    // follows 3 directly, while 8 stays apart as 7 is missing. In "20-30,1-2,25-40,3,10-12" the 3
    // extends 1-2 to 1-3, and 25-40 stretches 20-30 to 20-40.
    const ListCase cases[] = {
        {"7", true, {{7, 7}}, ""},
        {"1,1001,2000-2002", true, {{1, 1}, {1001, 1001}, {2000, 2002}}, ""},
        {"5-5", true, {{5, 5}}, ""},
        {"9,3-4,1", true, {{1, 1}, {3, 4}, {9, 9}}, ""},
        {"3-6,4-8,6", true, {{3, 8}}, ""},
        {"1-3,4-6,8", true, {{1, 6}, {8, 8}}, ""},
        {"20-30,1-2,25-40,3,10-12", true, {{1, 3}, {10, 12}, {20, 40}}, ""},
        {"999999", true, {{999999, 999999}}, ""},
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
        // The vector starts with a range that no row expects, so a good parse must replace the old
        // content; appending to it would fail the comparison. What a refused parse leaves there is
        // not checked.
        Ranges frames = {{42, 42}};
        std::string reason;
        bool good = ParseFrameList(c.text, &frames, &reason);
        EXPECT_EQ(good, c.good) << reason;
        // The branches can go without braces because GoogleTest's macros are built to guard
        // against a dangling else.
        if (c.good)
            EXPECT_EQ(frames, c.frames);
        else
            EXPECT_NE(reason.find(c.reasonPart), std::string::npos) << reason;
    }
}

TEST(CaptureFrameList, AnErrorQuotesOnlyTheItemInFaultAndAtMostItsStart)
{
    const std::string huge(131000, '7');
    // The length quoted is that of the whole item between commas, not of the bad number alone:
    // 131000 digits plus "-1" make 131002 characters. The last row's item has 42 characters, yet
    // still only its first 24 are quoted.
    const struct {
        std::string list;
        std::string quoted;  // what the reason quotes
    } cases[] = {
        {"1,2x,5", "\"2x\""},
        {huge, "\"" + huge.substr(0, 24) + "...\" (131000 characters)"},
        {"1-3," + huge + "-1", "\"" + huge.substr(0, 24) + "...\" (131002 characters)"},
        {"3," + std::string(40, '9') + "-1", "\"" + std::string(24, '9') + "...\""},
    };
    for (const auto& c : cases) {
        // The trace and the failure text are cut short as well, or a failing row would print the
        // 131000 digits.
        SCOPED_TRACE(c.list.substr(0, 40));
        Ranges frames;
        std::string reason;
        ASSERT_FALSE(ParseFrameList(c.list, &frames, &reason));
        EXPECT_NE(reason.find(c.quoted), std::string::npos) << reason.substr(0, 200);
        // This bound holds for the whole reason, so a long item must not slip in anywhere else in
        // the message.
        EXPECT_LT(reason.size(), 200u);
    }
}

TEST(CaptureFrameList, LongRangesNamedManyTimesStayOneRange)
{
    Ranges frames;
    std::string reason;
    ASSERT_TRUE(ParseFrameList(ManyLongRanges(), &frames, &reason)) << reason;
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma into
    // two macro arguments.
    EXPECT_EQ(frames, (Ranges{{1, kLastFrameNumber}}));
    // The merged range starts at 1, so its count equals its last frame number; counting the
    // repeats would give a thousand times that.
    EXPECT_EQ(CountFrames(frames), kLastFrameNumber);
}

TEST(CaptureFrameList, WalkFindsExactlyTheListedFrames)
{
    Ranges frames;
    std::string reason;
    ASSERT_TRUE(ParseFrameList("2-3,7,9-10", &frames, &reason)) << reason;
    // 2-3 gives two frames, 7 one and 9-10 two.
    EXPECT_EQ(CountFrames(frames), 5);
    std::vector<int> listed;
    // One cursor serves the whole walk and is handed back to each call, with the frames asked for
    // in ascending order.
    size_t cursor = 0;
    // The walk starts before the first listed frame and ends after the last, so the gaps 4-6 and 8
    // and both outer sides are tried too.
    for (int frame = 1; frame <= 12; ++frame)
        if (FrameListed(frames, &cursor, frame))
            listed.push_back(frame);
    EXPECT_EQ(listed, (std::vector<int>{2, 3, 7, 9, 10}));
}

// Parses a command line given as words after the program's name.
bool Parse(std::vector<std::string> words, CaptureOptions* options, std::string* reason)
{
    // The words are taken by value, so the name can be inserted here and the parser can get
    // writable characters. The insertion must come before the pointers are collected, as it moves
    // the strings.
    words.insert(words.begin(), "vornazava-capture");
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    // As in main, a null pointer follows the last argument and is not part of the count.
    argv.push_back(nullptr);
    return ParseCaptureOptions(static_cast<int>(words.size()), argv.data(), options, reason);
}

TEST(CaptureOptions, DefaultsToOneWholeCycle)
{
    CaptureOptions options;
    std::string reason;
    ASSERT_TRUE(Parse({"--video", "out.mp4"}, &options, &reason)) << reason;
    EXPECT_EQ(options.frames, (Ranges{{1, 3000}}));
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
    EXPECT_EQ(options.frames, (Ranges{{2, 2}, {4, 4}}));
    // The same options object is used again, so the empty video file below shows that a parse
    // clears what the previous one set.
    ASSERT_TRUE(Parse({"--frames=1-3", "--png", "p"}, &options, &reason)) << reason;
    EXPECT_EQ(options.frames, (Ranges{{1, 3}}));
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
    // The help flag set by the first parse must be gone after the second.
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
    // Most rows name a valid output first, so that "nothing to write" cannot hide the mistake
    // under test. A missing value and an empty one have different reasons, and "--data b" followed
    // by "--data=c" counts as given twice despite the two spellings.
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
        // Brackets make an empty word visible in the trace, as [].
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
