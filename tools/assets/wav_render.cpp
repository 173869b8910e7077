// wav_render.cpp -- the tune renderer: plays module bytes through libopenmpt into the bytes of a 16-bit stereo WAV file.
#include "wav_render.h"

#include <libopenmpt/libopenmpt.hpp>

#include <cmath>

#include "platform/music_settings.h"

// Appends a little-endian value of `bytes` bytes.
static void PutLittle(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    // Goes lowest byte first: 0x1234 in two bytes appends 0x34, then 0x12.
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The caller's bytes are replaced only after the whole rendering has succeeded, so a failure
// leaves them as they were.
bool RenderWav(const std::vector<uint8_t>& module, double seconds, std::vector<uint8_t>& out, std::string& reason)
{
    std::vector<int16_t> samples;
    try {
        openmpt::module player(module);
        // Endless repeat, so the frame count below sets the length and not the song's end.
        player.set_repeat_count(-1);
        // Played as the demo plays it, and rounded without dither so that every run writes the same file.
        player.set_render_param(openmpt::module::RENDER_VOLUMERAMPING_STRENGTH, kRampStrength);
        player.set_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH, kSmoothFilterTaps);
        player.set_render_param(openmpt::module::RENDER_STEREOSEPARATION_PERCENT, kSoftStereoSeparation);
        player.ctl_set_integer("dither", 0);
        if (seconds <= 0)
            seconds = player.get_duration_seconds();
        // Rounds to the nearest frame: 0.5 seconds gives 22050 frames, which take 44100
        // interleaved values.
        size_t frames = static_cast<size_t>(std::llround(seconds * kWavRate));
        samples.resize(frames * 2);
        size_t done = 0;
        while (done < frames) {
            // The last block asks only for what remains, so the buffer is never overrun: 10000
            // frames are read as 4096, 4096 and 1808.
            size_t got = player.read_interleaved_stereo(kWavRate, std::min<size_t>(4096, frames - done),
                                                        &samples[done * 2]);
            if (got == 0)
                break;
            done += got;
        }
        // Drops the unfilled tail after an early stop, so the sizes in the header match the sound.
        samples.resize(done * 2);
    } catch (const std::exception& e) {
        reason = std::string("libopenmpt: ") + e.what();
        return false;
    }
    out.clear();
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    for (char c : std::string("RIFF"))
        out.push_back(c);
    // The size counts what follows it: 4 bytes of WAVE, 24 of format chunk and 8 of data header,
    // then the samples.
    PutLittle(out, 36 + dataBytes, 4);
    for (char c : std::string("WAVEfmt "))
        out.push_back(c);
    PutLittle(out, 16, 4);
    PutLittle(out, 1, 2);
    PutLittle(out, 2, 2);
    PutLittle(out, kWavRate, 4);
    // Bytes per second: each frame holds two 16-bit values, 4 bytes.
    PutLittle(out, kWavRate * 4, 4);
    PutLittle(out, 4, 2);
    PutLittle(out, 16, 2);
    for (char c : std::string("data"))
        out.push_back(c);
    PutLittle(out, dataBytes, 4);
    for (int16_t v : samples)
        PutLittle(out, static_cast<uint16_t>(v), 2);
    return true;
}
