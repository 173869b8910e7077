// main.cpp -- the asset maker: writes the demo's tune and texture images into a folder, or renders the tune to WAV.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bmp_writer.h"
#include "data/data_files.h"
#include "carol.h"
#include "mod_writer.h"
#include "pictures.h"
#include "tools/shared/whole_file.h"
#include "wav_render.h"

// How the tool is called.
static const char kUsage[] = "usage: vornazava-assets DIR\n"
                             "         writes DIR/XMAS2.MOD and DIR/texture/image1.bmp, image2.bmp, image3.bmp\n"
                             "       vornazava-assets --wav FILE [--seconds N]\n"
                             "         renders the tune to a 44100 Hz stereo WAV file (default: one pass of the song)\n"
                             "       vornazava-assets --help\n"
                             "         shows this text\n"
                             "       vornazava-assets --version\n"
                             "         shows the version\n";

// Tells how the tool is called after arguments it does not take, and returns the status for them.
static int ShowUsage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

// Writes bytes as a whole file (under a temporary name, renamed when complete); reports the reason and returns false
// on failure, leaving no part of the file.
static bool SaveFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::string reason;
    if (!WriteWholeFile(path.string(), bytes.data(), bytes.size(), &reason)) {
        std::fprintf(stderr, "vornazava-assets: cannot write %s: %s\n", path.string().c_str(), reason.c_str());
        return false;
    }
    return true;
}

// Builds the module bytes of the tune; reports and returns false when the score does not make a module.
static bool BuildTune(std::vector<uint8_t>& bytes)
{
    ModSong song;
    std::string reason;
    if (!ArrangeCarol(song, reason) || !WriteModule(song, bytes, reason)) {
        std::fprintf(stderr, "vornazava-assets: the tune: %s\n", reason.c_str());
        return false;
    }
    return true;
}

// Writes all four data files into the folder, creating it and its texture folder.
static int WriteAssets(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder / kPictureFolder, error);
    if (error) {
        std::fprintf(stderr, "vornazava-assets: cannot make %s: %s\n", (folder / kPictureFolder).string().c_str(),
                     error.message().c_str());
        return 1;
    }
    std::vector<uint8_t> tune;
    if (!BuildTune(tune))
        return 1;
    bool saved = SaveFile(folder / kTuneFile, tune) && SaveFile(folder / kFloorPicture, EncodeBmp24(PaintFloor())) &&
                 SaveFile(folder / kCubePicture, EncodeBmpRle8(PaintPresent())) &&
                 SaveFile(folder / kSparklePicture, EncodeBmp24(PaintSparkle()));
    return saved ? 0 : 1;
}

// Renders the tune into a WAV file.
static int WriteWav(const std::string& path, double seconds)
{
    std::vector<uint8_t> tune;
    if (!BuildTune(tune))
        return 1;
    std::string reason;
    std::vector<uint8_t> wav;
    if (!RenderWav(tune, seconds, wav, reason)) {
        std::fprintf(stderr, "vornazava-assets: %s\n", reason.c_str());
        return 1;
    }
    return SaveFile(path, wav) ? 0 : 1;
}

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::printf("vornazava-assets %s\n", VZ_VERSION);
        return 0;
    }
    if (args.size() == 1 && args[0].rfind("--", 0) != 0)
        return WriteAssets(args[0]);
    if ((args.size() == 2 || args.size() == 4) && args[0] == "--wav") {
        double seconds = 0.0;
        if (args.size() == 4) {
            char* end = nullptr;
            seconds = std::strtod(args[3].c_str(), &end);
            if (args[2] != "--seconds" || *end != '\0' || !(seconds > 0.0 && seconds <= 3600.0))
                return ShowUsage();
        }
        return WriteWav(args[1], seconds);
    }
    return ShowUsage();
}
