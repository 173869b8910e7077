// frame_pixels.cpp -- turns a frame read from the driver into the RGB rows that the PNG files and ffmpeg take.
#include "tools/capture/frame_pixels.h"

void ReadPixelsToRgbRows(const unsigned char* read, int width, int height, unsigned char* rgb)
{
    const size_t readRow = static_cast<size_t>(width) * kReadPixelBytes, rgbRow = static_cast<size_t>(width) * 3;
    for (int row = 0; row < height; ++row) {
        const unsigned char* in = read + static_cast<size_t>(height - 1 - row) * readRow;
        unsigned char* out = rgb + static_cast<size_t>(row) * rgbRow;
        for (int x = 0; x < width; ++x, in += kReadPixelBytes, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
}
