// mp4_layout.cpp -- walks an MP4 file's top-level boxes to see that it was written to its end.
#include "mp4_layout.h"

#include <cstdint>
#include <cstdio>

// Reads a big-endian number of the given byte count.
static uint64_t ReadBig(const unsigned char* p, int bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | p[i];
    return value;
}

// Follows the chain of boxes from offset 0: each header gives the size that leads to the next. An
// empty problem string means all is well so far, and it ends the loop as soon as it is filled.
bool Mp4IsComplete(const std::string& path, std::string* problem)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        *problem = "it cannot be read back";
        return false;
    }
    std::fseek(file, 0, SEEK_END);
    long end = std::ftell(file);
    // A failed ftell gives -1, which becomes size 0 here; the loop is then skipped and the file is
    // reported as having no index.
    uint64_t size = end > 0 ? static_cast<uint64_t>(end) : 0;
    uint64_t at = 0;
    bool hasIndex = false, hasMedia = false;
    *problem = "";
    while (at < size && problem->empty()) {
        unsigned char head[16];
        // The last box may be as short as 8 bytes, so fewer than 16 are accepted near the end of
        // the file.
        size_t want = size - at >= 16 ? 16 : static_cast<size_t>(size - at);
        if (want < 8 || std::fseek(file, static_cast<long>(at), SEEK_SET) != 0 ||
            std::fread(head, 1, want, file) != want) {
            *problem = "it ends inside a box header";
            break;
        }
        uint64_t boxSize = ReadBig(head, 4);
        uint64_t headerSize = 8;
        // Size 1 means that the real size is a 64-bit number after the type, which makes the
        // header 16 bytes long.
        if (boxSize == 1) {
            if (want < 16) {
                *problem = "it ends inside a box header";
                break;
            }
            boxSize = ReadBig(head + 8, 8);
            headerSize = 16;
        } else if (boxSize == 0) {
            // Size 0 means that the box runs to the end of the file.
            boxSize = size - at;
        }
        std::string type(reinterpret_cast<const char*>(head + 4), 4);
        // Comparing with what remains avoids the overflow that at + boxSize could have with a huge
        // 64-bit size: at offset 32 of 1000 bytes, 968 is the most allowed. The lower bound also
        // keeps the walk moving forward.
        if (boxSize < headerSize || boxSize > size - at)
            *problem = "it is cut short inside its \"" + type + "\" box";
        hasIndex = hasIndex || type == "moov";
        hasMedia = hasMedia || type == "mdat";
        at += boxSize;
    }
    std::fclose(file);
    if (problem->empty() && !hasIndex)
        *problem = "it has no index (\"moov\" box)";
    if (problem->empty() && !hasMedia)
        *problem = "it has no media data (\"mdat\" box)";
    return problem->empty();
}
