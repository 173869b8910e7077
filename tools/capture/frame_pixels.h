// frame_pixels.h -- a drawn frame's pixels as the capture reads them from the driver, and as RGB rows for its outputs.
#pragma once

#include <cstddef>

// Bytes of one pixel as it is read: blue, green, red and alpha, the layout the capture's back buffer keeps.
const int kReadPixelBytes = 4;

// The bytes of a frame of the given size as it is read.
inline size_t ReadFrameBytes(int width, int height)
{
    return static_cast<size_t>(width) * static_cast<size_t>(height) * kReadPixelBytes;
}

// The bytes of a frame of the given size as RGB rows, as the PNG files and ffmpeg take it.
inline size_t RgbFrameBytes(int width, int height)
{
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
}

// Turns a frame as it is read (bottom row first, blue, green, red, alpha) into rows of RGB bytes, top row first.
void ReadPixelsToRgbRows(const unsigned char* read, int width, int height, unsigned char* rgb);
