// test_dib_files.h -- the tests' own BMP writer and the table of BMP files that the reader tests and fuzz seeds share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

typedef std::vector<uint8_t> Bytes;

// What a BMP file holds; the writer lays it out as file header, DIB header, masks, colour table, gap, pixels.
struct DibFileLayout {
    uint32_t headerSize = 40;  // 12 and 40 are the sizes readers take; others are written as a 40-byte one padded
    bool fileHeader = true;    // false: a bare DIB that starts with its header
    int32_t width = 1;
    int32_t height = 1;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    int64_t sizeImage = -1;  // biSizeImage; -1 writes the pixel array's length
    uint32_t colorsUsed = 0;
    std::vector<uint32_t> palette;  // 0xRRGGBB; 3-byte entries after a 12-byte header, 4-byte otherwise
    std::vector<uint32_t> masks;    // written right after the header when given
    uint32_t gap = 0;               // filler bytes (0xEE) between the colour table and the pixel array
    Bytes pixels;                   // the pixel array as stored
    int64_t offBits = -1;           // bfOffBits; -1 writes the true offset
};

// A file that the reader takes, with the picture it must give: 0xRRGGBB colours, bottom row first.
struct DibValidCase {
    std::string name;
    Bytes file;
    int32_t width;
    int32_t height;
    std::vector<uint32_t> colours;
};

// A file that the reader refuses, with the text of its box.
struct DibRefusedCase {
    std::string name;
    Bytes file;
    std::string text;
};

// Lays a file out from its description.
Bytes WriteDibFile(const DibFileLayout& layout);
// Packs rows of pixel values (palette indices, 16-bit words, 0xRRGGBB colours or 32-bit words) with 4-byte row ends.
Bytes PackRows(int bitCount, int width, const std::vector<std::vector<uint32_t>>& rows);
// The files the reader takes: every encoding and header kind, and malformed files whose damage it contains.
const std::vector<DibValidCase>& ValidDibCases();
// The files the reader refuses, each with its text.
const std::vector<DibRefusedCase>& RefusedDibCases();
