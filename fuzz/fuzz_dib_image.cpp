// fuzz_dib_image.cpp -- libFuzzer target: LoadDibImage on arbitrary file contents must refuse or contain, never crash.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "textures/dib_image.h"

// The most decoded pixels the reader may hand over (2048 x 2048).
static const uint64_t kPixelBudget = uint64_t(2048) * 2048;
// Where the target sums the pixels it reads, so that every row is touched.
static volatile unsigned pixelSum;
// The file that each input is written to: an in-memory file reached through its /proc path.
static char inputPath[64];

// Makes the in-memory file once.
static void OpenInputFile()
{
    int fd = memfd_create("dib-input", 0);
    if (fd < 0)
        abort();
    snprintf(inputPath, sizeof inputPath, "/proc/self/fd/%d", fd);
}

// Replaces the in-memory file's content with the input.
static void WriteInput(const uint8_t* data, size_t size)
{
    int fd = atoi(inputPath + 14);
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size))
        abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!inputPath[0])
        OpenInputFile();
    WriteInput(data, size);
    RgbImage* image = LoadDibImage(inputPath);
    if (!image)
        return 0;
    if (image->width <= 0 || image->width > 16384 || image->height <= 0 || image->height > 16384 || !image->pixels)
        abort();
    if (uint64_t(image->width) * uint64_t(image->height) > kPixelBudget)
        abort();
    size_t length = size_t(image->width) * size_t(image->height) * 3;
    for (size_t i = 0; i < length; i += 61)
        pixelSum = pixelSum + image->pixels[i];
    pixelSum = pixelSum + image->pixels[length - 1];
    ReleaseDibImage(image);
    return 0;
}
