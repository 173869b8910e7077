// bench_dib_image.cpp -- LoadDibImage against stb_image and SDL_LoadBMP (with conversion to 24-bit) on the same files.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#include <stb/stb_image.h>

#include "textures/dib_image.h"

static const int kSide = 1024;        // every picture is kSide x kSide
static std::string trueColourPath;    // the 24-bit file
static std::string smoothRunsPath;    // the 8-bit RLE file of soft rings: long encoded runs
static std::string ditheredRunsPath;  // the 8-bit RLE file of a dithered gradient: short runs and absolute runs
static std::string benchFolder;       // the private folder that holds them

// Appends a little-endian 16-bit value.
static void PutWord(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

// Appends a little-endian 32-bit value.
static void PutDword(std::vector<uint8_t>& out, uint32_t value)
{
    PutWord(out, value & 0xffff);
    PutWord(out, value >> 16);
}

// Writes a BMP file: file header, 40-byte header, colour table, pixel array.
static std::string WriteBmp(const char* name, int bitCount, uint32_t compression, const std::vector<uint8_t>& palette,
                            const std::vector<uint8_t>& pixels)
{
    std::vector<uint8_t> file = {'B', 'M'};
    uint32_t offBits = uint32_t(14 + 40 + palette.size());
    PutDword(file, uint32_t(offBits + pixels.size()));
    PutDword(file, 0);
    PutDword(file, offBits);
    PutDword(file, 40);
    PutDword(file, kSide);
    PutDword(file, kSide);
    PutWord(file, 1);
    PutWord(file, uint32_t(bitCount));
    PutDword(file, compression);
    PutDword(file, uint32_t(pixels.size()));
    PutDword(file, 2835);
    PutDword(file, 2835);
    PutDword(file, 0);
    PutDword(file, 0);
    file.insert(file.end(), palette.begin(), palette.end());
    file.insert(file.end(), pixels.begin(), pixels.end());
    if (benchFolder.empty()) {
        char folder[] = "/tmp/vz-bench-XXXXXX";
        benchFolder = mkdtemp(folder);
    }
    std::string path = benchFolder + "/" + name;
    FILE* out = fopen(path.c_str(), "wb");
    fwrite(file.data(), 1, file.size(), out);
    fclose(out);
    return path;
}

// The palette index of the test picture at a point: soft rings and bands, with long runs as textures have.
static uint8_t PictureIndex(int x, int y)
{
    double dx = x - kSide / 2, dy = y - kSide / 3;
    int ring = int(std::sqrt(dx * dx + dy * dy) / 9);
    return uint8_t((ring * 5 + y / 64 * 17) & 255);
}

// The palette index of the dithered picture at a point: the rings' shading spread over neighbouring indices by a
// 4 x 4 ordered dither, so that most runs are one to three pixels long.
static uint8_t DitheredIndex(int x, int y)
{
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    double dx = x - kSide / 2, dy = y - kSide / 3;
    int shade = int(std::sqrt(dx * dx + dy * dy) * 16 / 5) + y / 4;
    return uint8_t(((shade + bayer[y & 3][x & 3]) >> 4) & 255);
}

// Encodes one row of indices as RLE8: runs of two or more as encoded runs, the rest as absolute runs.
static void EncodeRow(const std::vector<uint8_t>& row, std::vector<uint8_t>& out)
{
    size_t x = 0;
    while (x < row.size()) {
        size_t run = 1;
        while (x + run < row.size() && run < 255 && row[x + run] == row[x])
            run++;
        if (run >= 2) {
            out.push_back(uint8_t(run));
            out.push_back(row[x]);
            x += run;
            continue;
        }
        size_t start = x;
        while (x < row.size() && x - start < 255 && (x + 1 >= row.size() || row[x + 1] != row[x]))
            x++;
        size_t count = x - start;
        if (count < 3) {
            for (size_t i = start; i < x; i++)
                out.insert(out.end(), {1, row[i]});
            continue;
        }
        out.insert(out.end(), {0, uint8_t(count)});
        out.insert(out.end(), row.begin() + long(start), row.begin() + long(x));
        if (count & 1)
            out.push_back(0);
    }
    out.insert(out.end(), {0, 0});
}

// Steps (runs, absolute runs, line ends and the end) in each RLE8 file, by path: the decoding's work beside its pixels.
static std::map<std::string, size_t> runLengthSteps;

// Counts the steps of an RLE8 stream.
static size_t CountSteps(const std::vector<uint8_t>& stream)
{
    size_t steps = 0;
    for (size_t at = 0; at + 2 <= stream.size(); steps++) {
        uint8_t count = stream[at], value = stream[at + 1];
        at += 2;
        if (count == 0 && value == 2)
            at += 2;
        else if (count == 0 && value >= 3)
            at += (value + 1u) & ~1u;
    }
    return steps;
}

// Writes an RLE8 file of the picture that index() gives, over a palette of 256 colours.
static std::string WriteRunLengthFile(const char* name, uint8_t (*index)(int, int))
{
    std::vector<uint8_t> palette;
    for (int i = 0; i < 256; i++)
        palette.insert(palette.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i * 3), 0});
    std::vector<uint8_t> stream;
    std::vector<uint8_t> row(kSide);
    for (int y = 0; y < kSide; y++) {
        for (int x = 0; x < kSide; x++)
            row[size_t(x)] = index(x, y);
        EncodeRow(row, stream);
    }
    stream.insert(stream.end(), {0, 1});
    std::string path = WriteBmp(name, 8, 1, palette, stream);
    runLengthSteps[path] = CountSteps(stream);
    return path;
}

// Writes the three benchmark files.
static void MakeFiles()
{
    std::vector<uint8_t> pixels;
    for (int y = 0; y < kSide; y++)
        for (int x = 0; x < kSide; x++) {
            pixels.push_back(uint8_t(x ^ y));
            pixels.push_back(uint8_t((x * y) >> 6));
            pixels.push_back(uint8_t(PictureIndex(x, y) + x / 8));
        }
    trueColourPath = WriteBmp("true-colour.bmp", 24, 0, {}, pixels);
    smoothRunsPath = WriteRunLengthFile("runs-smooth.bmp", PictureIndex);
    ditheredRunsPath = WriteRunLengthFile("runs-dithered.bmp", DitheredIndex);
}

// LoadDibImage, then the release of what it handed over.
static void Ours(benchmark::State& state, const std::string* path)
{
    for (auto _ : state) {
        RgbImage* image = LoadDibImage(path->c_str());
        if (!image) {
            state.SkipWithError("LoadDibImage failed");
            return;
        }
        benchmark::DoNotOptimize(image->pixels[0]);
        ReleaseDibImage(image);
    }
    auto steps = runLengthSteps.find(*path);
    if (steps != runLengthSteps.end())
        state.SetLabel(std::to_string(steps->second) + " steps");
}

// stb_image asked for three channels.
static void Stb(benchmark::State& state, const std::string* path)
{
    for (auto _ : state) {
        int width, height, channels;
        unsigned char* pixels = stbi_load(path->c_str(), &width, &height, &channels, 3);
        if (!pixels) {
            state.SkipWithError(stbi_failure_reason());
            return;
        }
        benchmark::DoNotOptimize(pixels[0]);
        stbi_image_free(pixels);
    }
}

// SDL_LoadBMP, then conversion of its surface to packed 24-bit RGB.
static void Sdl(benchmark::State& state, const std::string* path)
{
    for (auto _ : state) {
        SDL_Surface* surface = SDL_LoadBMP(path->c_str());
        SDL_Surface* converted = surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
        if (!converted) {
            state.SkipWithError(SDL_GetError());
            SDL_FreeSurface(surface);
            return;
        }
        benchmark::DoNotOptimize(static_cast<uint8_t*>(converted->pixels)[0]);
        SDL_FreeSurface(converted);
        SDL_FreeSurface(surface);
    }
}

BENCHMARK_CAPTURE(Ours, TrueColour24, &trueColourPath)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Stb, TrueColour24, &trueColourPath)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Sdl, TrueColour24, &trueColourPath)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Ours, RunLength8Smooth, &smoothRunsPath)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Stb, RunLength8Smooth, &smoothRunsPath)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Sdl, RunLength8Smooth, &smoothRunsPath)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Ours, RunLength8Dithered, &ditheredRunsPath)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Stb, RunLength8Dithered, &ditheredRunsPath)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Sdl, RunLength8Dithered, &ditheredRunsPath)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    MakeFiles();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    unlink(trueColourPath.c_str());
    unlink(smoothRunsPath.c_str());
    unlink(ditheredRunsPath.c_str());
    rmdir(benchFolder.c_str());
    return 0;
}
