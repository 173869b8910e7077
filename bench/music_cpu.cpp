// music_cpu.cpp -- processor time of the music: the demo's own calls play the tune paced like a sound device, or
// libopenmpt alone renders it at the same pace, for reference.
// Usage: vz-bench-music RUN_FOLDER [AUDIO_SECONDS [alone]]; prints key=value lines for bench/run-bench.sh.
// SDL's disk output waits one device buffer's duration before each callback, as a sound card's interrupt would, so
// the audio thread's processor time over the seconds of sound it wrote is the share of one core that the tune costs,
// wake-ups and cold caches included. Alone, the same module (the same load flags) renders the same buffers, one
// every buffer's duration, on the main thread, with no output at all.
#include <SDL.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/proc_stats.h"
#include "data/data_files.h"
#include "platform/bassmod.h"
#include "platform/music_settings.h"
#include "platform/music_shared.h"

static const double kBytesPerSecond = kMusicRate * 2.0 * sizeof(float);  // stereo float output

// Bytes written to the disk output so far.
static double WrittenBytes(const std::string& file)
{
    struct stat info;
    return stat(file.c_str(), &info) == 0 ? static_cast<double>(info.st_size) : 0;
}

// The processor time of the calling thread in seconds.
static double ThreadSeconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// Renders the tune with libopenmpt alone, one device buffer each buffer's duration, for `wanted` seconds of sound
// after one second of warm-up, and prints its share of one core.
static int MeasureAlone(double wanted)
{
    openmpt_module* module = LoadTuneModule("XMAS2.MOD", 0x2206);
    if (!module) {
        std::fprintf(stderr, "vz-bench-music: the tune did not load\n");
        return 1;
    }
    std::vector<float> buffer(2 * static_cast<size_t>(kMusicBufferFrames));
    const double period = static_cast<double>(kMusicBufferFrames) / kMusicRate;
    const int warmUp = static_cast<int>(1.0 / period) + 1, measured = static_cast<int>(wanted / period) + 1;
    double wallStart = NowSeconds(), cpuStart = 0, measuredStart = 0;
    for (int chunk = 0; chunk < warmUp + measured; ++chunk) {
        if (chunk == warmUp) {
            cpuStart = ThreadSeconds();
            measuredStart = NowSeconds();
        }
        openmpt_module_read_interleaved_float_stereo(module, kMusicRate, kMusicBufferFrames, buffer.data());
        double due = wallStart + (chunk + 1) * period, now = NowSeconds();
        if (due > now)
            SDL_Delay(static_cast<Uint32>((due - now) * 1000));
    }
    double cpu = ThreadSeconds() - cpuStart, seconds = measured * period;
    openmpt_module_destroy(module);
    std::printf("alone_audio_seconds=%.1f\nalone_wall_seconds=%.1f\nalone_cpu_seconds=%.4f\nalone_core_percent=%.3f\n",
                seconds, NowSeconds() - measuredStart, cpu, 100.0 * cpu / seconds);
    return 0;
}

int main(int argc, char** argv)
{
    if (argc < 2 || chdir(argv[1]) != 0) {
        std::fprintf(stderr, "vz-bench-music: cannot enter the run folder\n");
        return 2;
    }
    double wanted = argc > 2 ? std::atof(argv[2]) : 20;
    if (argc > 3 && std::strcmp(argv[3], "alone") == 0)
        return MeasureAlone(wanted);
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
