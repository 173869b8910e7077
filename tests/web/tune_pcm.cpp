// tune_pcm.cpp -- writes the tune's PCM as Debian's native libopenmpt renders it at the demo's settings (44100 Hz
// float stereo, the demo's load flags, in the page's chunks), with no dither, for the page's PCM to be compared with.
// Usage: vornazava-tune-pcm TUNE FRAMES OUT.f32
#include <libopenmpt/libopenmpt.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/music_settings.h"
#include "platform/music_shared.h"

static const DWORD kTuneFlags = 0x2206;   // the demo's load flags
static const size_t kChunkFrames = 2048;  // the page renders the tune in chunks of this many frames

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s TUNE FRAMES OUT.f32\n", argv[0]);
        return 2;
    }
    openmpt_module* module = LoadTuneModule(argv[1], kTuneFlags);
    if (!module) {
        std::fprintf(stderr, "%s: %s is not a tune the demo can play\n", argv[0], argv[1]);
        return 1;
    }
    openmpt_module_ctl_set_integer(module, "dither", 0);
    size_t frames = std::strtoul(argv[2], nullptr, 10);
    std::vector<float> samples(2 * frames);
    for (size_t done = 0; done < frames;) {
        size_t want = frames - done < kChunkFrames ? frames - done : kChunkFrames;
        size_t got = openmpt_module_read_interleaved_float_stereo(module, kMusicRate, want, samples.data() + 2 * done);
        if (got == 0)
            break;
        done += got;
    }
    openmpt_module_destroy(module);
    FILE* out = std::fopen(argv[3], "wb");
    if (!out || std::fwrite(samples.data(), sizeof(float), samples.size(), out) != samples.size() ||
        std::fclose(out) != 0) {
        std::fprintf(stderr, "%s: %s could not be written\n", argv[0], argv[3]);
        return 1;
    }
    return 0;
}
