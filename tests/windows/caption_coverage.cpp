// caption_coverage.cpp -- draws the demo's frames as the capture does and, for each listed fan frame, the pixels its
// caption's glyphs cover (untextured, unlit, unblended, so only the glyphs' shapes and places count), as a PGM file.
// Built for Linux and for Windows, so that the two systems' font lists can be compared pixel for pixel.
// Usage: vornazava-caption-coverage DIR FRAME...   (in a folder with the demo's data; frames ascending)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "scene/caption.h"
#include "scene/frame.h"
#include "scene/setup.h"
#include "tools/capture/capture_context.h"

static const int kWidth = 640, kHeight = 480;

// Draws the caption of the frame just drawn once more, alone on black in one flat colour, and reads it back as rows
// of 0 (not covered) and 255 (covered), top row first. The phases are those the frame's own caption started from.
static std::vector<unsigned char> CoverCaption(float phaseA, float phaseB)
{
    const float afterA = captionPhaseA, afterB = captionPhaseB;
    captionPhaseA = phaseA;
    captionPhaseB = phaseB;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    DrawCaption();
    glPopMatrix();
    glPopAttrib();
    captionPhaseA = afterA;
    captionPhaseB = afterB;
    std::vector<unsigned char> rgb(static_cast<size_t>(kWidth) * kHeight * 3);
    ReadCaptureFrame(kWidth, kHeight, rgb.data());
    std::vector<unsigned char> covered(static_cast<size_t>(kWidth) * kHeight);
    for (size_t i = 0; i < covered.size(); ++i)
        covered[i] = rgb[3 * i] | rgb[3 * i + 1] | rgb[3 * i + 2] ? 255 : 0;
    return covered;
}

// The covered pixels' glyphs from left to right: runs of columns with any covered pixel between empty columns, each
// as its width and a hash of its pixels.
static std::string GlyphRuns(const std::vector<unsigned char>& covered)
{
    std::string runs;
    uint32_t hash = 2166136261u;
    int width = 0;
    for (int x = 0; x <= kWidth; ++x) {
        bool any = false;
        uint32_t column = hash;
        for (int y = 0; x < kWidth && y < kHeight; ++y) {
            const bool on = covered[static_cast<size_t>(y) * kWidth + x] != 0;
            any = any || on;
            column = (column ^ (on ? 1u + static_cast<uint32_t>(y) : 0u)) * 16777619u;
        }
        if (any) {
            hash = column;
            ++width;
        } else if (width) {
            char run[32];
            std::snprintf(run, sizeof run, " %d:%08x", width, hash);
            runs += run;
            hash = 2166136261u;
            width = 0;
        }
    }
    return runs;
}

// Writes the coverage as a binary PGM file; prints the frame's covered pixels, the rows and columns they span and
// their glyphs.
static bool ReportCoverage(const std::string& folder, int frame, const std::vector<unsigned char>& covered)
{
    char name[64];
    std::snprintf(name, sizeof name, "/caption-%06d.pgm", frame);
    std::FILE* file = std::fopen((folder + name).c_str(), "wb");
    if (!file)
        return false;
    std::fprintf(file, "P5\n%d %d\n255\n", kWidth, kHeight);
    bool written = std::fwrite(covered.data(), 1, covered.size(), file) == covered.size();
    written = std::fclose(file) == 0 && written;
    int lit = 0, top = kHeight, bottom = -1, left = kWidth, right = -1;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (covered[static_cast<size_t>(y) * kWidth + x]) {
                ++lit;
                top = y < top ? y : top;
                bottom = y > bottom ? y : bottom;
                left = x < left ? x : left;
                right = x > right ? x : right;
            }
    std::printf("frame %d lit %d rows %d-%d columns %d-%d glyphs%s\n", frame, lit, top, bottom, left, right,
                GlyphRuns(covered).c_str());
    std::fflush(stdout);
    return written;
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: vornazava-caption-coverage DIR FRAME...\n");
        return 2;
    }
    std::vector<int> frames;
    for (int i = 2; i < argc; ++i) {
        frames.push_back(std::atoi(argv[i]));
        if (frames.back() < 1 || (frames.size() > 1 && frames.back() <= frames[frames.size() - 2])) {
            std::fprintf(stderr, "vornazava-caption-coverage: the frames must be ascending numbers from 1\n");
            return 2;
        }
    }
    std::string reason;
    if (!OpenCaptureContext(kWidth, kHeight, &reason) || !SetUpScene()) {
        std::fprintf(stderr, "vornazava-caption-coverage: %s\n", reason.empty() ? "no scene" : reason.c_str());
        return 1;
    }
    int status = 0;
    size_t next = 0;
    for (int frame = 1; next < frames.size(); ++frame) {
        const float phaseA = captionPhaseA, phaseB = captionPhaseB;
        RenderFrame();
        if (frame != frames[next])
            continue;
        ++next;
        if (sparklePhase != 1 || captionPhaseB == phaseB) {
            std::fprintf(stderr, "vornazava-caption-coverage: frame %d draws no caption\n", frame);
            status = 1;
        } else if (!ReportCoverage(argv[1], frame, CoverCaption(phaseA, phaseB))) {
            std::fprintf(stderr, "vornazava-caption-coverage: cannot write into %s\n", argv[1]);
            status = 1;
        }
    }
    CloseCaptureContext();
    return status;
}
