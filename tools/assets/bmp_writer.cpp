// bmp_writer.cpp -- the BMP writer: 24-bit uncompressed and 8-bit run-length-encoded Windows bitmaps.
#include "bmp_writer.h"

#include <cstddef>

// Appends a little-endian 16-bit value.
static void Put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Appends a little-endian 32-bit value.
static void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Writes the file header and the 40-byte info header; the sizes are patched once the pixels are known.
static void PutHeaders(std::vector<uint8_t>& out, int width, int height, int bits, uint32_t compression,
                       uint32_t colours)
{
    out.push_back('B');
    out.push_back('M');
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 14 + 40 + 4 * colours);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(bits));
    Put32(out, compression);
    Put32(out, 0);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, colours);
    Put32(out, 0);
}

// Stores the file size and the pixel array size into the headers.
static void PatchSizes(std::vector<uint8_t>& out, uint32_t pixelStart)
{
    uint32_t fileSize = static_cast<uint32_t>(out.size());
    uint32_t imageSize = fileSize - pixelStart;
    for (int i = 0; i < 4; ++i) {
        out[2 + i] = static_cast<uint8_t>(fileSize >> (8 * i));
        out[34 + i] = static_cast<uint8_t>(imageSize >> (8 * i));
    }
}

std::vector<uint8_t> EncodeBmp24(const RgbPicture& picture)
{
    std::vector<uint8_t> out;
    PutHeaders(out, picture.width, picture.height, 24, 0, 0);
    size_t pixelStart = out.size();
    size_t padding = (4 - (picture.width * 3) % 4) % 4;
    for (int y = 0; y < picture.height; ++y) {
        const uint8_t* row = &picture.rgb[static_cast<size_t>(y) * picture.width * 3];
        for (int x = 0; x < picture.width; ++x) {
            out.push_back(row[x * 3 + 2]);
            out.push_back(row[x * 3 + 1]);
            out.push_back(row[x * 3 + 0]);
        }
        out.insert(out.end(), padding, 0);
    }
    PatchSizes(out, static_cast<uint32_t>(pixelStart));
    return out;
}

// Encodes one row in RLE8: runs of two or more equal pixels as (count, index), other stretches of three or more
// pixels in absolute mode (0, count, indices, padded to a word), single leftovers as runs of one.
static void EncodeRleRow(std::vector<uint8_t>& out, const uint8_t* row, int width)
{
    int x = 0;
    while (x < width) {
        int run = 1;
        while (x + run < width && run < 255 && row[x + run] == row[x])
            ++run;
        if (run >= 2) {
            out.push_back(static_cast<uint8_t>(run));
            out.push_back(row[x]);
            x += run;
            continue;
        }
        int literal = 1;
        while (x + literal < width && literal < 255 &&
               (x + literal + 1 >= width || row[x + literal] != row[x + literal + 1]))
            ++literal;
        if (literal >= 3) {
            out.push_back(0);
            out.push_back(static_cast<uint8_t>(literal));
            out.insert(out.end(), row + x, row + x + literal);
            if (literal & 1)
                out.push_back(0);
        } else {
            for (int i = 0; i < literal; ++i) {
                out.push_back(1);
                out.push_back(row[x + i]);
            }
        }
        x += literal;
    }
}

std::vector<uint8_t> EncodeBmpRle8(const IndexedPicture& picture)
{
    std::vector<uint8_t> out;
    uint32_t colours = static_cast<uint32_t>(picture.palette.size());
    PutHeaders(out, picture.width, picture.height, 8, 1, colours);
    for (uint32_t colour : picture.palette) {
        out.push_back(static_cast<uint8_t>(colour));
        out.push_back(static_cast<uint8_t>(colour >> 8));
        out.push_back(static_cast<uint8_t>(colour >> 16));
        out.push_back(0);
    }
    size_t pixelStart = out.size();
    for (int y = 0; y < picture.height; ++y) {
        EncodeRleRow(out, &picture.index[static_cast<size_t>(y) * picture.width], picture.width);
        if (y + 1 < picture.height) {
            out.push_back(0);
            out.push_back(0);
        }
    }
    out.push_back(0);
    out.push_back(1);
    PatchSizes(out, static_cast<uint32_t>(pixelStart));
    return out;
}
