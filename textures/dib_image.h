// dib_image.h -- LoadDibImage, our reader of Windows BMP files into packed 24-bit RGB images.
#pragma once

#include <cstdint>
#include <string>

// A picture of packed red, green, blue bytes, bottom row first, rows back to back.
struct RgbImage {
    int32_t width;
    int32_t height;
    unsigned char* pixels;
};

// Reads a BMP file; the caller owns the record and its pixel block. On failure shows a box and returns null.
RgbImage* LoadDibImage(const char* fileName);
// LoadDibImage that also tells why a load failed, for a line beside the box: the system's words ("No such file or
// directory"), "the file is empty", or the box's own reason ("unknown DIB file format"). When sayFirst is given it is
// called with the name and the reason before the box is shown, so that its line is out even if the box never returns.
RgbImage* LoadDibImageSaying(const char* fileName, std::string* why,
                             void (*sayFirst)(const char* fileName, const std::string& why) = nullptr);
// Releases what LoadDibImage handed over: the pixel block, then the record.
void ReleaseDibImage(RgbImage* image);
