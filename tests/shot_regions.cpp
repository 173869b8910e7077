// shot_regions.cpp -- reads a screenshot for the whole-program scripts: where the windows are on a green desktop,
// and how much of a rectangle is lit.
// Usage: vz-shot-regions FILE box             prints "X Y W H", the box around everything that is not desktop
//        vz-shot-regions FILE lit X Y W H     prints the share (0 to 1) of the rectangle's pixels that are not black
#include <cstdio>
#include <cstdlib>
#include <cstring>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

// A pixel of the green desktop, or of a window's shadow cast on it.
static bool IsDesktop(const unsigned char* pixel) { return pixel[0] < 32 && pixel[2] < 32 && pixel[1] >= 96; }

// A pixel that shows something: its brightest channel is above the dark end.
static bool IsLit(const unsigned char* pixel) { return pixel[0] > 24 || pixel[1] > 24 || pixel[2] > 24; }

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FILE box | FILE lit X Y W H\n", argv[0]);
        return 2;
    }
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(argv[1], &width, &height, &channels, 3);
    if (!pixels) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 2;
    }
    int status = 0;
    if (std::strcmp(argv[2], "box") == 0) {
        int left = width, top = height, right = -1, bottom = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (!IsDesktop(pixels + 3 * (y * width + x))) {
                    left = x < left ? x : left;
                    right = x > right ? x : right;
                    top = y < top ? y : top;
                    bottom = y > bottom ? y : bottom;
                }
        if (right < 0)
            std::printf("0 0 0 0\n");
        else
            std::printf("%d %d %d %d\n", left, top, right - left + 1, bottom - top + 1);
    } else if (std::strcmp(argv[2], "lit") == 0 && argc == 7) {
        int x0 = std::atoi(argv[3]), y0 = std::atoi(argv[4]), w = std::atoi(argv[5]), h = std::atoi(argv[6]);
        if (x0 < 0 || y0 < 0 || w <= 0 || h <= 0 || x0 + w > width || y0 + h > height) {
            std::fprintf(stderr, "%s: rectangle outside the %dx%d picture\n", argv[0], width, height);
            status = 2;
        } else {
            long lit = 0;
            for (int y = y0; y < y0 + h; ++y)
                for (int x = x0; x < x0 + w; ++x)
                    lit += IsLit(pixels + 3 * (y * width + x)) ? 1 : 0;
            std::printf("%.3f\n", static_cast<double>(lit) / (static_cast<double>(w) * h));
        }
    } else {
        std::fprintf(stderr, "%s: unknown request %s\n", argv[0], argv[2]);
        status = 2;
    }
    stbi_image_free(pixels);
    return status;
}
