// test_mp4_layout.cpp -- the capture's check of a finished MP4 file: whole files pass, files cut short or without
// their index do not.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "tools/capture/mp4_layout.h"

namespace {

// One top-level box: its size field as given (so that a box can claim more than it holds), type and body length.
std::string Box(const char* type, size_t body, int64_t claimed = -1)
{
    uint64_t size = claimed >= 0 ? uint64_t(claimed) : 8 + body;
    std::string box;
    for (int shift = 24; shift >= 0; shift -= 8)
        box.push_back(static_cast<char>(size >> shift));
    box += type;
    return box + std::string(body, '\0');
}

// A box whose size is given in the 64-bit field after its type.
std::string LargeBox(const char* type, size_t body)
{
    std::string box = std::string("\0\0\0\1", 4) + type;
    uint64_t size = 16 + body;
    for (int shift = 56; shift >= 0; shift -= 8)
        box.push_back(static_cast<char>(size >> shift));
    return box + std::string(body, '\0');
}

struct LayoutCase {
    const char* name;
    std::string bytes;
    const char* problem;  // a piece of what is wrong; empty for a complete file
};

TEST(Mp4Layout, OnlyFilesWrittenToTheirEndWithTheirIndexPass)
{
    const std::string start = Box("ftyp", 24);
    const LayoutCase cases[] = {
        {"index after the media", start + Box("free", 0) + Box("mdat", 5000) + Box("moov", 700), ""},
        {"index first, as after faststart", start + Box("moov", 700) + Box("mdat", 5000), ""},
        {"media in a 64-bit box", start + Box("moov", 700) + LargeBox("mdat", 300), ""},
        {"media running to the end", start + Box("moov", 700) + Box("mdat", 300, 0), ""},
        {"cut inside the media", start + Box("mdat", 5000, 8 + 9000), "cut short inside its \"mdat\" box"},
        {"cut inside the index at the end, which claims less than the whole file",
         start + Box("mdat", 5000) + Box("moov", 700, 8 + 900), "cut short inside its \"moov\" box"},
        {"no index: the end was never written", start + Box("mdat", 5000, 0), "no index"},
        {"cut inside a box header", start + Box("moov", 700) + Box("mdat", 30) + std::string(3, '\0'),
         "inside a box header"},
        {"cut inside a 64-bit box header", start + Box("moov", 700) + std::string("\0\0\0\1mdat\0\0\0\0", 12),
         "inside a box header"},
        {"a box smaller than its header", start + Box("moov", 0, 4), "cut short inside its \"moov\" box"},
        {"no media", start + Box("moov", 700), "no media"},
        {"empty", "", "no index"},
    };
    char pattern[] = "/tmp/vz-mp4-XXXXXX";
    int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    close(fd);
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::FILE* file = std::fopen(pattern, "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(c.bytes.data(), 1, c.bytes.size(), file);
        std::fclose(file);
        std::string problem;
        EXPECT_EQ(Mp4IsComplete(pattern, &problem), *c.problem == '\0') << problem;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
    std::string problem;
    unlink(pattern);
    EXPECT_FALSE(Mp4IsComplete(pattern, &problem));
    EXPECT_EQ(problem, "it cannot be read back");
}

}  // namespace
