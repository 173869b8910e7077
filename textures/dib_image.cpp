// dib_image.cpp -- LoadDibImage: reads Windows BMP files (core and info headers, palettes, RLE, bit fields) into RGB.
#include "textures/dib_image.h"
#include "textures/dib_test_hooks.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/open_file.h"
#include "platform/win32.h"

#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#define DIB_HAS_SSSE3_PATH 1
#endif

static const int64_t kMaxSide = 16384;  // longest side accepted, in pixels
// Most decoded pixels accepted (2048 x 2048, 12 MiB of output): 64 times the demo's largest texture, and small
// enough that a run-length file, whose deltas and early end cover any area, cannot cost more than that.
static const uint64_t kMaxPixels = uint64_t(2048) * 2048;
static const size_t kFileHeaderBytes = 14;  // "BM", file size, reserved words, bfOffBits
static const size_t kCoreHeaderBytes = 12;  // BITMAPCOREHEADER
static const size_t kInfoHeaderBytes = 40;  // BITMAPINFOHEADER
static const size_t kMaskBytes = 12;        // red, green and blue masks after an info header with bit fields
// most the headers can use: the file and info headers, the masks and a full colour table
static const size_t kHeadBytes = kFileHeaderBytes + kInfoHeaderBytes + kMaskBytes + 256 * 4;

static const uint32_t kCompressionRgb = 0;        // BI_RGB
static const uint32_t kCompressionRle8 = 1;       // BI_RLE8
static const uint32_t kCompressionRle4 = 2;       // BI_RLE4
static const uint32_t kCompressionBitFields = 3;  // BI_BITFIELDS

static const char kOpenFailedText[] = "Failed to open DIB file %s.\n";
static const char* const kOutOfMemoryText = "Out of memory.";
static const char* const kUnknownFormatText = "Unknown DIB file format.";
static const char* const kConversionErrorText = "Image file conversion error.";

// One colour channel of a bit-field pixel: where it sits and how wide it is.
struct DibChannel {
    uint32_t mask;
    int shift;
    int bits;
};

// The working copy of the DIB header and its colour table, with what the conversion derives from them.
struct DibHeader {
    uint32_t headerSize;
    int64_t width;
    int64_t height;  // rows, always positive here
    bool topDown;    // the file stores the top row first
    int bitCount;
    uint32_t compression;
    uint64_t colourCount;           // entries of the file's colour table
    DibChannel channels[3];         // red, green, blue
    uint64_t pixelOffset;           // where the pixel array starts in the file
    unsigned char palette[256][3];  // red, green, blue; entries the table does not give stay black
};

static int allocationsToFailure;  // allocations left until the one a test asked to fail; 0: none fails

void DibFailAllocation(int n) { allocationsToFailure = n > 0 ? n : 0; }

// Gets a block of memory, unless a test has asked this allocation to fail.
static void* AllocateBlock(size_t bytes)
{
    if (allocationsToFailure > 0 && --allocationsToFailure == 0)
        return nullptr;
    return malloc(bytes ? bytes : 1);
}

// Gives back a block that AllocateBlock made; null is ignored.
static void ReleaseBlock(void* block) { free(block); }

// Reads a little-endian 16-bit field.
static uint32_t ReadWord(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }

// Reads a little-endian 32-bit field.
static uint32_t ReadDword(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Scales a channel value of the given number of bits (at most 8) to 0..255: 0 stays 0 and the largest gives 255.
static unsigned ExpandChannel(uint32_t value, int bits)
{
    if (bits <= 0)
        return 0;
    uint32_t largest = (1u << bits) - 1;
    return value * 255 / largest;
}

// Describes the channel that a mask selects; bits beyond the pixel's width are dropped.
static DibChannel MakeChannel(uint32_t mask, int bitCount)
{
    if (bitCount == 16)
        mask &= 0xffff;
    DibChannel channel = {mask, 0, 0};
    if (mask == 0)
        return channel;
    while (!(mask & (1u << channel.shift)))
        channel.shift++;
    int top = 31;
    while (!(mask & (1u << top)))
        top--;
    channel.bits = top - channel.shift + 1;
    return channel;
}

// Checks the header and works out the layout of the file; returns the text of the box when it is refused.
static const char* ParseHeader(const unsigned char* head, size_t headLength, uint64_t fileSize, size_t dibStart,
                               bool hasFileHeader, DibHeader* header)
{
    const unsigned char* dib = head + dibStart;
    header->headerSize = ReadDword(dib);
    if (header->headerSize != kCoreHeaderBytes && header->headerSize != kInfoHeaderBytes)
        return kUnknownFormatText;
    if (dibStart + header->headerSize > headLength)
        return kConversionErrorText;
    bool isCore = header->headerSize == kCoreHeaderBytes;
    int64_t height;
    if (isCore) {
        header->width = ReadWord(dib + 4);
        height = ReadWord(dib + 6);
        header->bitCount = int(ReadWord(dib + 10));
        header->compression = kCompressionRgb;
        header->colourCount = 0;
    } else {
        header->width = int32_t(ReadDword(dib + 4));
        height = int32_t(ReadDword(dib + 8));
        header->bitCount = int(ReadWord(dib + 14));
        header->compression = ReadDword(dib + 16);
        header->colourCount = ReadDword(dib + 32);
    }
    header->topDown = height < 0;
    header->height = height < 0 ? -height : height;
    if (header->width <= 0 || header->width > kMaxSide || header->height == 0 || header->height > kMaxSide)
        return kConversionErrorText;
    if (uint64_t(header->width) * uint64_t(header->height) > kMaxPixels)
        return kConversionErrorText;
    int bitCount = header->bitCount;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return kConversionErrorText;
    uint32_t compression = header->compression;
    bool fitsCompression = compression == kCompressionRgb || (compression == kCompressionRle8 && bitCount == 8) ||
                           (compression == kCompressionRle4 && bitCount == 4) ||
                           (compression == kCompressionBitFields && (bitCount == 16 || bitCount == 32));
    if (!fitsCompression)
        return kConversionErrorText;

    uint64_t tableStart = dibStart + header->headerSize;
    if (compression == kCompressionBitFields) {
        if (tableStart + kMaskBytes > headLength)
            return kConversionErrorText;
        for (int c = 0; c < 3; c++)
            header->channels[c] = MakeChannel(ReadDword(head + tableStart + 4 * c), bitCount);
        tableStart += kMaskBytes;
    } else if (bitCount == 16) {
        header->channels[0] = MakeChannel(0x7c00, 16);
        header->channels[1] = MakeChannel(0x03e0, 16);
        header->channels[2] = MakeChannel(0x001f, 16);
    } else if (bitCount == 32) {
        header->channels[0] = MakeChannel(0x00ff0000, 32);
        header->channels[1] = MakeChannel(0x0000ff00, 32);
        header->channels[2] = MakeChannel(0x000000ff, 32);
    }

    if (header->colourCount == 0 && bitCount <= 8)
        header->colourCount = uint64_t(1) << bitCount;
    uint64_t entryBytes = isCore ? 3 : 4;
    uint64_t tableEnd = tableStart + header->colourCount * entryBytes;
    if (tableEnd > fileSize)
        return kConversionErrorText;
    memset(header->palette, 0, sizeof header->palette);
    uint64_t kept = header->colourCount < 256 ? header->colourCount : 256;
    for (uint64_t i = 0; i < kept; i++) {
        const unsigned char* entry = head + tableStart + i * entryBytes;
        header->palette[i][0] = entry[2];
        header->palette[i][1] = entry[1];
        header->palette[i][2] = entry[0];
    }

    header->pixelOffset = hasFileHeader ? ReadDword(head + 10) : tableEnd;
    if (header->pixelOffset >= fileSize)
        return kConversionErrorText;
    if (compression == kCompressionRgb || compression == kCompressionBitFields) {
        uint64_t stride = (uint64_t(header->width) * bitCount + 31) / 32 * 4;
        uint64_t lastRow = (uint64_t(header->width) * bitCount + 7) / 8;
        if (header->pixelOffset + stride * (header->height - 1) + lastRow > fileSize)
            return kConversionErrorText;
    }
    return nullptr;
}

// How many bytes of the file's pixel array the conversion reads: what the picture can use, and no more than there is.
static uint64_t PixelArrayBytes(const DibHeader* header, uint64_t fileSize)
{
    uint64_t available = fileSize - header->pixelOffset;
    uint64_t wanted;
    if (header->compression == kCompressionRle8 || header->compression == kCompressionRle4)
        wanted = 4 * uint64_t(header->width) * header->height + 4 * header->height + 16;
    else
        wanted = (uint64_t(header->width) * header->bitCount + 31) / 32 * 4 * header->height;
    return wanted < available ? wanted : available;
}

// The output row that a file row goes to (file rows counted in storage order).
static unsigned char* OutputRow(const DibHeader* header, unsigned char* pixels, int64_t fileRow)
{
    int64_t row = header->topDown ? header->height - 1 - fileRow : fileRow;
    return pixels + row * header->width * 3;
}

// Converts palette-indexed rows of 1, 4 or 8 bits.
static void ConvertIndexedRows(const DibHeader* header, const unsigned char* source, size_t stride,
                               unsigned char* pixels)
{
    int bitCount = header->bitCount;
    int perByte = 8 / bitCount;
    unsigned indexMask = (1u << bitCount) - 1;
    for (int64_t y = 0; y < header->height; y++) {
        const unsigned char* in = source + y * stride;
        unsigned char* out = OutputRow(header, pixels, y);
        if (bitCount == 8) {
            for (int64_t x = 0; x < header->width; x++, out += 3)
                memcpy(out, header->palette[in[x]], 3);
            continue;
        }
        for (int64_t x = 0; x < header->width; x++, out += 3) {
            int shift = 8 - bitCount * (int(x % perByte) + 1);
            unsigned index = (in[x / perByte] >> shift) & indexMask;
            memcpy(out, header->palette[index], 3);
        }
    }
}

// Swaps blue and red of packed 3-byte pixels one at a time; in and out may be the same block.
static void SwapRedBluePlain(const unsigned char* in, unsigned char* out, size_t pixels)
{
    for (size_t i = 0; i < pixels; i++, in += 3, out += 3) {
        unsigned char blue = in[0];
        unsigned char green = in[1];
        unsigned char red = in[2];
        out[0] = red;
        out[1] = green;
        out[2] = blue;
    }
}

#ifdef DIB_HAS_SSSE3_PATH
// Swaps blue and red five pixels (15 bytes) a step with one byte shuffle of a 16-byte block; returns the pixels it
// did. The 16th byte of each store is the next pixel's first byte unchanged, and the next block is loaded before
// that store, so the pixels may be swapped in place.
__attribute__((target("ssse3"))) static size_t SwapRedBlueSsse3(const unsigned char* in, unsigned char* out,
                                                                size_t pixels)
{
    const __m128i order = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
    size_t bytes = pixels * 3;
    if (bytes < 32)
        return 0;
    size_t at = 0;
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    for (; at + 15 + 16 <= bytes; at += 15) {
        __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at + 15));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), _mm_shuffle_epi8(block, order));
        block = next;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), _mm_shuffle_epi8(block, order));
    return (at + 15) / 3;
}
#endif

// Turns blue, green, red pixels into red, green, blue; in and out may be the same block, or blocks apart.
static void SwapRedBlue(const unsigned char* in, unsigned char* out, size_t pixels)
{
    size_t done = 0;
#ifdef DIB_HAS_SSSE3_PATH
    static const bool hasSsse3 = __builtin_cpu_supports("ssse3");
    if (hasSsse3)
        done = SwapRedBlueSsse3(in, out, pixels);
#endif
    SwapRedBluePlain(in + 3 * done, out + 3 * done, pixels - done);
}

// Converts 24-bit rows: blue, green, red becomes red, green, blue.
static void ConvertTrueColourRows(const DibHeader* header, const unsigned char* source, size_t stride,
                                  unsigned char* pixels)
{
    for (int64_t y = 0; y < header->height; y++)
        SwapRedBlue(source + y * stride, OutputRow(header, pixels, y), size_t(header->width));
}

// Converts 16- and 32-bit rows through the channel masks.
static void ConvertMaskedRows(const DibHeader* header, const unsigned char* source, size_t stride,
                              unsigned char* pixels)
{
    unsigned char expand[3][256];
    for (int c = 0; c < 3; c++) {
        int bits = header->channels[c].bits < 8 ? header->channels[c].bits : 8;
        for (uint32_t v = 0; v < 256; v++)
            expand[c][v] = (unsigned char)(bits < 8 ? ExpandChannel(v & ((1u << bits) - 1), bits) : v);
    }
    int bytesPerPixel = header->bitCount / 8;
    for (int64_t y = 0; y < header->height; y++) {
        const unsigned char* in = source + y * stride;
        unsigned char* out = OutputRow(header, pixels, y);
        for (int64_t x = 0; x < header->width; x++, in += bytesPerPixel, out += 3) {
            uint32_t pixel = bytesPerPixel == 2 ? ReadWord(in) : ReadDword(in);
            for (int c = 0; c < 3; c++) {
                const DibChannel& channel = header->channels[c];
                uint32_t value = (pixel & channel.mask) >> channel.shift;
                if (channel.bits > 8)
                    value >>= channel.bits - 8;
                out[c] = expand[c][value & 0xff];
            }
        }
    }
}

// A place in the output in file rows (storage order) and columns.
struct RunCursor {
    int64_t row;
    int64_t x;
};

// Clears the output from one place up to row y, column x (both in file rows, storage order).
static void ClearGap(const DibHeader* header, unsigned char* pixels, RunCursor from, int64_t y, int64_t x)
{
    size_t width = size_t(header->width);
    if (y > header->height || (y == header->height && x > 0)) {
        y = header->height;
        x = 0;
    }
    if (!header->topDown) {
        size_t start = (size_t(from.row) * width + size_t(from.x)) * 3;
        size_t stop = (size_t(y) * width + size_t(x)) * 3;
        if (stop > start)
            memset(pixels + start, 0, stop - start);
        return;
    }
    for (; from.row < y; from.row++, from.x = 0)
        memset(OutputRow(header, pixels, from.row) + from.x * 3, 0, (width - size_t(from.x)) * 3);
    if (x > from.x)
        memset(OutputRow(header, pixels, y) + from.x * 3, 0, size_t(x - from.x) * 3);
}

// Fills count pixels from out with one colour, eight pixels (24 bytes) a store where the row has room for them;
// a store may run past the run's end inside the row, whose later pixels are painted or cleared afterwards.
static inline void FillRun(unsigned char* out, const unsigned char* rowEnd, const unsigned char* eight, size_t count)
{
    unsigned char* end = out + 3 * count;
    if (rowEnd - out >= 24) {
        memcpy(out, eight, 24);
        out += 24;
        while (out < end && rowEnd - out >= 24) {
            memcpy(out, eight, 24);
            out += 24;
        }
    }
    for (; out < end; out += 3)
        memcpy(out, eight, 3);
}

// Paints count palette colours of the given indices from out, four pixels a step where the row has room and the
// stream has the bytes; each pixel is a 4-byte store whose last byte the next pixel or a later pass overwrites.
static inline void PutIndices(unsigned char* out, const unsigned char* rowEnd, const unsigned char (*colours)[4],
                              const unsigned char* indices, const unsigned char* streamEnd, size_t count)
{
    size_t i = 0;
    for (; i < count && rowEnd - out >= 16 && streamEnd - (indices + i) >= 4; i += 4, out += 12) {
        memcpy(out, colours[indices[i]], 4);
        memcpy(out + 3, colours[indices[i + 1]], 4);
        memcpy(out + 6, colours[indices[i + 2]], 4);
        memcpy(out + 9, colours[indices[i + 3]], 4);
    }
    if (i >= count)
        return;
    for (; i < count; i++, out += 3)
        memcpy(out, colours[indices[i]], 3);
}

// Paints the RLE8 steps that make most of a stream while the row has room for nine more pixels: a run of one to
// eight pixels as one 24-byte store, an absolute run of three to eight as eight 4-byte stores (the pixels past the
// run's end are painted again or cleared later). Stops at any other step and returns where it stopped.
static inline size_t PaintShortSteps(const unsigned char* stream, size_t length, size_t at, unsigned char* row,
                                     int64_t* column, int64_t lastRoomy, const unsigned char (*colours)[4],
                                     const unsigned char (*eights)[24])
{
    int64_t x = *column;
    while (at + 2 <= length && x <= lastRoomy) {
        unsigned count = stream[at];
        unsigned value = stream[at + 1];
        if (count - 1u < 8u) {
            memcpy(row + x * 3, eights[value], 24);
            x += count;
            at += 2;
            continue;
        }
        if (count != 0 || value - 3u >= 6u || at + 10 > length)
            break;
        unsigned char* out = row + x * 3;
        const unsigned char* indices = stream + at + 2;
        for (int i = 0; i < 8; i++)
            memcpy(out + 3 * i, colours[indices[i]], 4);
        x += value;
        at += 2 + ((value + 1) & ~1u);
    }
    *column = x;
    return at;
}

// Decodes an RLE8 or RLE4 stream; runs are clipped to their row, and the pixels it never reaches are black.
// The stream only ever moves forward, so each stretch that it skips (line ends, deltas, the end) is cleared once,
// just before the next paint or at the end, and nothing is cleared twice.
static void DecodeRunLengths(const DibHeader* header, const unsigned char* stream, size_t length, unsigned char* pixels)
{
    bool isRle4 = header->compression == kCompressionRle4;
    int64_t width = header->width;
    size_t rowBytes = size_t(width) * 3;
    const unsigned char* streamEnd = stream + length;
    // Each palette colour as a 4-byte entry and as eight pixels in a row, for whole-word stores.
    unsigned char colours[256][4];
    unsigned char eights[256][24];
    for (int i = 0; i < 256; i++) {
        memcpy(colours[i], header->palette[i], 3);
        colours[i][3] = 0;
        for (int k = 0; k < 8; k++)
            memcpy(eights[i] + 3 * k, header->palette[i], 3);
    }
    RunCursor painted = {0, 0};  // where painting stopped, while line ends or deltas have moved on from it
    bool skipped = false;        // the decoding has moved on from `painted` without painting
    int64_t x = 0;
    int64_t y = 0;
    size_t at = 0;
    unsigned char* row = OutputRow(header, pixels, 0);
    while (at + 2 <= length) {
        if (!isRle4 && !skipped) {
            at = PaintShortSteps(stream, length, at, row, &x, width - 9, colours, eights);
            if (at + 2 > length)
                break;
        }
        unsigned count = stream[at];
        unsigned value = stream[at + 1];
        at += 2;
        if (count > 0) {
            int64_t end = x + count < width ? x + count : width;
            if (end <= x)
                continue;
            if (skipped) {
                ClearGap(header, pixels, painted, y, x);
                skipped = false;
            }
            if (!isRle4) {
                FillRun(row + x * 3, row + rowBytes, eights[value], size_t(end - x));
            } else {
                for (int64_t i = 0; x + i < end; i++)
                    memcpy(row + (x + i) * 3, colours[(i & 1) ? value & 0x0f : value >> 4], 3);
            }
            x = end;
            continue;
        }
        if (value == 1)
            break;
        if (value == 0 || value == 2) {
            if (!skipped) {
                painted = {y, x};
                skipped = true;
            }
            if (value == 0) {
                x = 0;
                if (++y >= header->height)
                    break;
            } else {
                if (at + 2 > length)
                    break;
                x += stream[at];
                y += stream[at + 1];
                at += 2;
                if (x > width || y >= header->height)
                    break;
            }
            row = OutputRow(header, pixels, y);
            continue;
        }
        size_t dataBytes = isRle4 ? (value + 1) / 2 : value;
        size_t available = length - at;
        size_t usable = dataBytes < available ? dataBytes : available;
        size_t pixelsGiven = isRle4 ? (usable * 2 < value ? usable * 2 : value) : usable;
        int64_t end = x + int64_t(pixelsGiven) < width ? x + int64_t(pixelsGiven) : width;
        if (end > x) {
            if (skipped) {
                ClearGap(header, pixels, painted, y, x);
                skipped = false;
            }
            if (!isRle4) {
                PutIndices(row + x * 3, row + rowBytes, colours, stream + at, streamEnd, size_t(end - x));
            } else {
                for (int64_t i = 0; x + i < end; i++) {
                    unsigned pair = stream[at + size_t(i / 2)];
                    memcpy(row + (x + i) * 3, colours[(i & 1) ? pair & 0x0f : pair >> 4], 3);
                }
            }
            x = end;
        }
        if (usable < dataBytes)
            break;
        at += (dataBytes + 1) & ~size_t(1);
    }
    if (!skipped)
        painted = {y, x};
    ClearGap(header, pixels, painted, header->height, 0);
}

// True for 24-bit files whose rows need no filler (width a multiple of 4): they are read straight into the output.
static bool IsPackedTrueColour(const DibHeader* header)
{
    return header->compression == kCompressionRgb && header->bitCount == 24 && header->width % 4 == 0;
}

// Reads 24-bit rows that need no filler straight into the output, turning each stretch into red, green, blue
// while it is still in the cache; false when the file gives fewer bytes than asked for.
static bool ReadSwappingInPlace(FILE* file, unsigned char* pixels, size_t length)
{
    const size_t kStretch = 48 * 4096;  // whole pixels, small enough to stay in the cache between read and swap
    for (size_t done = 0; done < length;) {
        size_t part = length - done < kStretch ? length - done : kStretch;
        if (fread(pixels + done, 1, part, file) != part)
            return false;
        SwapRedBlue(pixels + done, pixels + done, part / 3);
        done += part;
    }
    return true;
}

// Turns the bottom-up rows of a 24-bit picture read in place the right way up when the file stores the top row first.
static void FlipRowsInPlace(const DibHeader* header, unsigned char* pixels)
{
    size_t rowBytes = size_t(header->width) * 3;
    int64_t height = header->height;
    if (!header->topDown)
        return;
    unsigned char keep[4096];
    for (int64_t y = 0; y < height / 2; y++) {
        unsigned char* low = pixels + size_t(y) * rowBytes;
        unsigned char* high = pixels + size_t(height - 1 - y) * rowBytes;
        for (size_t x = 0; x < rowBytes; x += sizeof keep) {
            size_t part = rowBytes - x < sizeof keep ? rowBytes - x : sizeof keep;
            memcpy(keep, low + x, part);
            memcpy(low + x, high + x, part);
            memcpy(high + x, keep, part);
        }
    }
}

// Converts the pixel array into the packed output block.
static void ConvertPixels(const DibHeader* header, const unsigned char* source, size_t length, unsigned char* pixels)
{
    size_t stride = (size_t(header->width) * header->bitCount + 31) / 32 * 4;
    if (header->compression == kCompressionRle8 || header->compression == kCompressionRle4) {
        DecodeRunLengths(header, source, length, pixels);
    } else if (header->bitCount <= 8) {
        ConvertIndexedRows(header, source, stride, pixels);
    } else if (header->bitCount == 24) {
        ConvertTrueColourRows(header, source, stride, pixels);
    } else {
        ConvertMaskedRows(header, source, stride, pixels);
    }
}

// Why the file's content could not be read, in the system's words where the system gave a reason.
static std::string ReadFailure(FILE* file, const char* otherwise)
{
    return ferror(file) && errno != 0 ? strerror(errno) : otherwise;
}

// Reads the open file into a new image; on failure returns null with the text of its box in *failure and, when that
// is the open failure, what went wrong in *why.
static RgbImage* ReadDibFile(FILE* file, const char** failure, std::string* why)
{
    *failure = kOpenFailedText;
    errno = 0;
    long endOffset = fseek(file, 0, SEEK_END) == 0 ? ftell(file) : -1;
    if (endOffset <= 0 || fseek(file, 0, SEEK_SET) != 0) {
        *why = endOffset == 0 ? "the file is empty" : errno != 0 ? strerror(errno) : "the file cannot be read";
        return nullptr;
    }
    uint64_t fileSize = uint64_t(endOffset);
    unsigned char head[kHeadBytes];
    size_t headLength = fileSize < kHeadBytes ? size_t(fileSize) : kHeadBytes;
    if (fread(head, 1, headLength, file) != headLength) {
        *why = ReadFailure(file, "the file became shorter while it was read");
        return nullptr;
    }

    *failure = kOutOfMemoryText;
    DibHeader* header = static_cast<DibHeader*>(AllocateBlock(sizeof(DibHeader)));
    if (!header)
        return nullptr;
    bool hasFileHeader = headLength >= 2 && head[0] == 'B' && head[1] == 'M';
    size_t dibStart = hasFileHeader ? kFileHeaderBytes : 0;
    *failure = headLength < dibStart + 4 ? kUnknownFormatText
                                         : ParseHeader(head, headLength, fileSize, dibStart, hasFileHeader, header);
    if (*failure) {
        ReleaseBlock(header);
        return nullptr;
    }

    size_t sourceLength = size_t(PixelArrayBytes(header, fileSize));
    size_t outputLength = size_t(header->width) * size_t(header->height) * 3;
    bool readsInPlace = IsPackedTrueColour(header);
    unsigned char* source = readsInPlace ? nullptr : static_cast<unsigned char*>(AllocateBlock(sourceLength));
    unsigned char* pixels = nullptr;
    RgbImage* image = nullptr;
    if (readsInPlace || source) {
        pixels = static_cast<unsigned char*>(AllocateBlock(outputLength));
        image = pixels ? static_cast<RgbImage*>(AllocateBlock(sizeof(RgbImage))) : nullptr;
    }
    unsigned char* target = readsInPlace ? pixels : source;
    if (!image) {
        *failure = kOutOfMemoryText;
    } else if (fseek(file, long(header->pixelOffset), SEEK_SET) != 0 ||
               !(readsInPlace ? ReadSwappingInPlace(file, pixels, sourceLength)
                              : fread(target, 1, sourceLength, file) == sourceLength)) {
        *failure = kOpenFailedText;
        *why = ReadFailure(file, "the file became shorter while it was read");
    } else {
        if (readsInPlace)
            FlipRowsInPlace(header, pixels);
        else
            ConvertPixels(header, source, sourceLength, pixels);
        image->width = int32_t(header->width);
        image->height = int32_t(header->height);
        image->pixels = pixels;
    }
    if (*failure) {
        ReleaseBlock(image);
        ReleaseBlock(pixels);
        image = nullptr;
    }
    ReleaseBlock(source);
    ReleaseBlock(header);
    return image;
}

// The reason of a box text for the line on standard error: "Unknown DIB file format." becomes "unknown DIB file
// format".
static std::string ReasonOfBox(const char* text)
{
    std::string reason = text;
    if (!reason.empty() && reason.back() == '.')
        reason.pop_back();
    if (reason.size() > 1 && islower(static_cast<unsigned char>(reason[1])))
        reason[0] = static_cast<char>(tolower(static_cast<unsigned char>(reason[0])));
    return reason;
}

RgbImage* LoadDibImageSaying(const char* fileName, std::string* why,
                             void (*sayFirst)(const char* fileName, const std::string& why))
{
    const char* failure = kOpenFailedText;
    errno = 0;
    FILE* file = fileName ? OpenRegularFile(fileName) : nullptr;
    if (file) {
        setvbuf(file, nullptr, _IONBF, 0);
        RgbImage* image = ReadDibFile(file, &failure, why);
        fclose(file);
        if (image)
            return image;
    } else {
        *why = !fileName ? "no file name" : errno != 0 ? strerror(errno) : "it is not a regular file";
    }
    if (failure != kOpenFailedText)
        *why = ReasonOfBox(failure);
    if (sayFirst && fileName)
        sayFirst(fileName, *why);
    if (failure == kOpenFailedText) {
        const char* name = fileName ? fileName : "(null)";
        std::string text(strlen(kOpenFailedText) + strlen(name), '\0');
        text.resize(size_t(snprintf(&text[0], text.size(), kOpenFailedText, name)));
        MessageBoxA(GetFocus(), text.c_str(), "Error", MB_OK);
    } else {
        MessageBoxA(GetFocus(), failure, "Error", MB_OK);
    }
    return nullptr;
}

// Reads a BMP file into a new image; every failure shows one box and returns null, holding nothing.
RgbImage* LoadDibImage(const char* fileName)
{
    std::string why;
    return LoadDibImageSaying(fileName, &why);
}

// Releases an image that LoadDibImage handed over: the pixel block, then the record.
void ReleaseDibImage(RgbImage* image)
{
    if (!image)
        return;
    ReleaseBlock(image->pixels);
    ReleaseBlock(image);
}
