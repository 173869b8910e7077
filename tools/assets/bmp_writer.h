// bmp_writer.h -- the BMP writer: 24-bit uncompressed and 8-bit run-length-encoded Windows bitmaps.
#pragma once

#include <cstdint>
#include <vector>

// A picture in true colour: red, green, blue bytes, rows from the bottom up.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// A picture in palette colours: one index a pixel, rows from the bottom up, and up to 256 colours (0xRRGGBB).
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> index;
    std::vector<uint32_t> palette;
};

// Encodes a true-colour picture as a 24-bit BMP with a 40-byte header and 4-byte row alignment.
std::vector<uint8_t> EncodeBmp24(const RgbPicture& picture);

// Encodes a palette picture as an 8-bit BMP compressed with BI_RLE8, with a 40-byte header.
std::vector<uint8_t> EncodeBmpRle8(const IndexedPicture& picture);
