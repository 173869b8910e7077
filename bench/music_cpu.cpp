// music_cpu.cpp -- processor time of the music: the demo's own calls render the tune as fast as they can.
// Usage: vz-bench-music RUN_FOLDER [AUDIO_SECONDS]; prints key=value lines for bench/run-bench.sh.
// SDL's disk output with no delay runs the audio callback back to back, so the audio thread's processor time
// divided by the seconds of sound it wrote is the share of one core that playing the tune in real time costs.
#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/proc_stats.h"
#include "platform/bassmod.h"

static const double kBytesPerSecond = 44100.0 * 2 * sizeof(float);  // stereo float output at 44100 Hz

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
    double wanted = argc > 2 ? std::atof(argv[2]) : 120;
    char folder[] = "/tmp/vz-music.XXXXXX";
    if (!mkdtemp(folder))
        return 2;
    std::string output = std::string(folder) + "/audio.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);

    if (!BASSMOD_Init(-1, 44100, 0) || !BASSMOD_MusicLoad(FALSE, "XMAS2.MOD", 0, 0, 0x2206)) {
        std::fprintf(stderr, "vz-bench-music: the music did not start\n");
        return 1;
    }
    BASSMOD_MusicPlay();
    double cpuStart = -1, bytesStart = 0;
    double deadline = NowSeconds() + 120;
    while (NowSeconds() < deadline) {
        SDL_Delay(20);
        double cpu = ThreadCpuSeconds(getpid(), "SDLAudio");
        if (cpu < 0)
            continue;
        if (cpuStart < 0) {
            cpuStart = cpu;
            bytesStart = WrittenBytes(output);
        }
        if ((WrittenBytes(output) - bytesStart) / kBytesPerSecond >= wanted)
            break;
    }
    double cpu = ThreadCpuSeconds(getpid(), "SDLAudio") - cpuStart;
    double seconds = (WrittenBytes(output) - bytesStart) / kBytesPerSecond;
    BASSMOD_Free();
    unlink(output.c_str());
    rmdir(folder);
    std::printf("music_audio_seconds=%.1f\nmusic_cpu_seconds=%.3f\nmusic_core_percent=%.3f\n", seconds, cpu,
                100.0 * cpu / seconds);
    return 0;
}
