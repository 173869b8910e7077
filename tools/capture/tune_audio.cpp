// tune_audio.cpp -- plays the tune through libopenmpt as the demo does, but off-line and into a WAV file.
#include "tune_audio.h"

#include <libopenmpt/libopenmpt.hpp>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/music_settings.h"
#include <algorithm>
#include <string>
#include <vector>

// Puts a little-endian value of the given byte count at the end of the header.
static void PutLittle(std::vector<unsigned char>* out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out->push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// The 44-byte header of a 16-bit stereo PCM WAV file with the given number of sample frames.
static std::vector<unsigned char> WavHeader(uint32_t sampleFrames)
{
    uint32_t dataBytes = sampleFrames * 4;
    std::vector<unsigned char> header;
    for (char c : std::string("RIFF"))
        header.push_back(static_cast<unsigned char>(c));
    PutLittle(&header, 36 + dataBytes, 4);
    for (char c : std::string("WAVEfmt "))
        header.push_back(static_cast<unsigned char>(c));
    PutLittle(&header, 16, 4);
    PutLittle(&header, 1, 2);
    PutLittle(&header, 2, 2);
    PutLittle(&header, kTuneRate, 4);
    PutLittle(&header, kTuneRate * 4, 4);
    PutLittle(&header, 4, 2);
    PutLittle(&header, 16, 2);
    for (char c : std::string("data"))
        header.push_back(static_cast<unsigned char>(c));
    PutLittle(&header, dataBytes, 4);
    return header;
}

// Turns a float sample into 16 bits, rounded and clipped, with no dither: the same tune gives the same bytes.
static int16_t ToSample(float value)
{
    float clipped = std::min(1.0f, std::max(-1.0f, value));
    return static_cast<int16_t>(std::lrint(clipped * 32767.0f));
}

// Reads the module file whole; false with a reason when it is missing, empty or too large.
static bool ReadModule(const std::string& path, std::vector<char>* bytes, std::string* reason)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        *reason = "cannot read the tune " + path;
        return false;
    }
    std::streamoff size = file.tellg();
    if (size <= 0 || size > kLargestTune) {
        *reason = "the tune " + path + " is empty or larger than 64 MiB";
        return false;
    }
    file.seekg(0);
    bytes->resize(static_cast<size_t>(size));
    if (!file.read(bytes->data(), size)) {
        *reason = "cannot read the tune " + path;
        return false;
    }
    return true;
}

bool WriteTuneWav(const std::string& modulePath, const std::vector<FrameRange>& frames, const std::string& wavPath,
                  std::string* reason)
{
    std::vector<char> moduleBytes;
    if (!ReadModule(modulePath, &moduleBytes, reason))
        return false;
    std::FILE* out = std::fopen(wavPath.c_str(), "wb");
    if (!out) {
        *reason = "cannot write " + wavPath + ": " + std::strerror(errno);
        return false;
    }
    bool written = true;
    try {
        openmpt::module player(moduleBytes);
        player.set_repeat_count(-1);
        player.set_render_param(openmpt::module::RENDER_VOLUMERAMPING_STRENGTH, kRampStrength);
        player.set_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH, kSmoothFilterTaps);
        player.set_render_param(openmpt::module::RENDER_STEREOSEPARATION_PERCENT, kSoftStereoSeparation);

        std::vector<unsigned char> header = WavHeader(static_cast<uint32_t>(CountFrames(frames)) *
                                                      kSamplesPerVideoFrame);
        written = std::fwrite(header.data(), 1, header.size(), out) == header.size();
        std::vector<float> samples(2 * kSamplesPerVideoFrame);
        std::vector<unsigned char> bytes(samples.size() * 2);
        size_t cursor = 0;
        for (int frame = 1; written && frame <= frames.back().last; ++frame) {
            size_t done = 0;
            while (done < static_cast<size_t>(kSamplesPerVideoFrame)) {
                size_t got = player.read_interleaved_stereo(kTuneRate, kSamplesPerVideoFrame - done,
                                                            samples.data() + 2 * done);
                if (got == 0)
                    break;
                done += got;
            }
            std::fill(samples.begin() + static_cast<std::ptrdiff_t>(2 * done), samples.end(), 0.0f);
            if (!FrameListed(frames, &cursor, frame))
                continue;
            for (size_t i = 0; i < samples.size(); ++i) {
                uint16_t value = static_cast<uint16_t>(ToSample(samples[i]));
                bytes[2 * i] = static_cast<unsigned char>(value & 0xFF);
                bytes[2 * i + 1] = static_cast<unsigned char>(value >> 8);
            }
            written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
        }
    } catch (const std::exception& error) {
        std::fclose(out);
        *reason = "the tune " + modulePath + " cannot be played: " + error.what();
        return false;
    }
    if (std::fclose(out) != 0)
        written = false;
    if (!written) {
        *reason = "cannot write " + wavPath;
        return false;
    }
    return true;
}
