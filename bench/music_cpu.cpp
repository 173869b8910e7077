// music_cpu.cpp -- processor time of the music: the demo's own calls play the tune paced like a sound device.
// Usage: vz-bench-music RUN_FOLDER [AUDIO_SECONDS]; prints key=value lines for bench/run-bench.sh.
// SDL's disk output waits one device buffer's duration before each callback, as a sound card's interrupt would, so
// the audio thread's processor time over the seconds of sound it wrote is the share of one core that the tune costs,
// wake-ups and cold caches included.
#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/proc_stats.h"
#include "data/data_files.h"
#include "platform/bassmod.h"
#include "platform/music_settings.h"

static const double kBytesPerSecond = kMusicRate * 2.0 * sizeof(float);  // stereo float output

// Bytes written to the disk output so far.
static double WrittenBytes(const std::string& file)
{
    struct stat info;
    return stat(file.c_str(), &info) == 0 ? static_cast<double>(info.st_size) : 0;
}

int main(int argc, char** argv)
{
    if (argc < 2 || chdir(argv[1]) != 0) {
        std::fprintf(stderr, "vz-bench-music: cannot enter the run folder\n");
        return 2;
    }
    double wanted = argc > 2 ? std::atof(argv[2]) : 20;
    char folder[] = "/tmp/vz-music.XXXXXX";
    if (!mkdtemp(folder))
        return 2;
    std::string output = std::string(folder) + "/audio.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    unsetenv("SDL_DISKAUDIODELAY");

    if (!BASSMOD_Init(-1, kMusicRate, 0) || !BASSMOD_MusicLoad(FALSE, kTuneFile, 0, 0, 0x2206)) {
        std::fprintf(stderr, "vz-bench-music: the music did not start\n");
        return 1;
    }
    BASSMOD_MusicPlay();
    // The first second warms up: the thread starts and the module's first rows are rendered.
    SDL_Delay(1000);
    double cpuStart = ThreadCpuSeconds(getpid(), "SDLAudio");
    double bytesStart = WrittenBytes(output);
    double wallStart = NowSeconds();
    if (cpuStart < 0) {
        std::fprintf(stderr, "vz-bench-music: no audio thread\n");
        return 1;
    }
    while ((WrittenBytes(output) - bytesStart) / kBytesPerSecond < wanted && NowSeconds() - wallStart < 3 * wanted)
        SDL_Delay(50);
    double cpu = ThreadCpuSeconds(getpid(), "SDLAudio") - cpuStart;
    double seconds = (WrittenBytes(output) - bytesStart) / kBytesPerSecond;
    double wall = NowSeconds() - wallStart;
    BASSMOD_Free();
    unlink(output.c_str());
    rmdir(folder);
    std::printf("music_audio_seconds=%.1f\nmusic_wall_seconds=%.1f\nmusic_cpu_seconds=%.4f\nmusic_core_percent=%.3f\n",
                seconds, wall, cpu, 100.0 * cpu / seconds);
    std::printf("music_buffer_frames=%d\nmusic_latency_ms=%.1f\n", kMusicBufferFrames,
                1000.0 * kMusicBufferFrames / kMusicRate);
    return 0;
}
