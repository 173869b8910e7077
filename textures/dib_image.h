// dib_image.h -- LoadDibImage, our reader of Windows BMP files into packed 24-bit RGB images.
#pragma once

#include <cstdint>

// A picture of packed red, green, blue bytes, bottom row first, rows back to back.
struct RgbImage {
    int32_t width;
    int32_t height;
    unsigned char* pixels;
};

// Reads a BMP file; the caller owns the record and its pixel block. On failure shows a box and returns null.
RgbImage* LoadDibImage(const char* fileName);
// Releases what LoadDibImage handed over: the pixel block, then the record.
void ReleaseDibImage(RgbImage* image);
// For tests: makes the reader's n-th allocation from now (1: the next one) fail; 0 clears.
void DibFailAllocation(int n);
