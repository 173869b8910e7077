// tune_audio.cpp -- plays the tune through libopenmpt as the demo does, but off-line, frame by frame or into a WAV file.
#include "tune_audio.h"

#include <libopenmpt/libopenmpt.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/music_settings.h"

static std::unique_ptr<openmpt::module> player;  // the tune being rendered, null when none is open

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

bool OpenTune(const std::string& modulePath, std::string* reason)
{
    CloseTune();
    std::vector<char> moduleBytes;
    if (!ReadModule(modulePath, &moduleBytes, reason))
        return false;
    try {
        player = std::make_unique<openmpt::module>(moduleBytes);
        player->set_repeat_count(-1);
        player->set_render_param(openmpt::module::RENDER_VOLUMERAMPING_STRENGTH, kRampStrength);
        player->set_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH, kSmoothFilterTaps);
        player->set_render_param(openmpt::module::RENDER_STEREOSEPARATION_PERCENT, kSoftStereoSeparation);
    } catch (const std::exception& error) {
        player.reset();
        *reason = "the tune " + modulePath + " cannot be played: " + error.what();
        return false;
    }
    return true;
}

void RenderTuneFrame(unsigned char bytes[kTuneFrameBytes])
{
    float samples[2 * kSamplesPerVideoFrame] = {};
    size_t done = 0;
    try {
        while (player && done < static_cast<size_t>(kSamplesPerVideoFrame)) {
            size_t got = player->read_interleaved_stereo(kTuneRate, kSamplesPerVideoFrame - done, samples + 2 * done);
            if (got == 0)
                break;
            done += got;
        }
    } catch (const std::exception&) {
        player.reset();  // a tune that fails while it plays is silent from there on
    }
    std::fill(samples + 2 * done, samples + 2 * kSamplesPerVideoFrame, 0.0f);
    for (int i = 0; i < 2 * kSamplesPerVideoFrame; ++i) {
        uint16_t value = static_cast<uint16_t>(ToSample(samples[i]));
        bytes[2 * i] = static_cast<unsigned char>(value & 0xFF);
        bytes[2 * i + 1] = static_cast<unsigned char>(value >> 8);
    }
}

void CloseTune() { player.reset(); }

bool WriteTuneWav(const std::string& modulePath, const std::vector<FrameRange>& frames, const std::string& wavPath,
                  std::string* reason, const volatile std::sig_atomic_t* stop)
{
    if (!OpenTune(modulePath, reason))
        return false;
    std::FILE* out = std::fopen(wavPath.c_str(), "wb");
    if (!out) {
        *reason = "cannot write " + wavPath + ": " + std::strerror(errno);
        CloseTune();
        return false;
    }
    std::vector<unsigned char> header = WavHeader(static_cast<uint32_t>(CountFrames(frames)) * kSamplesPerVideoFrame);
    bool written = std::fwrite(header.data(), 1, header.size(), out) == header.size();
    int writeError = written ? 0 : errno;
    unsigned char bytes[kTuneFrameBytes];
    size_t cursor = 0;
    bool stopped = false;
    for (int frame = 1; written && frame <= frames.back().last; ++frame) {
        if (stop && *stop) {
            stopped = true;
            break;
        }
        RenderTuneFrame(bytes);
        if (!FrameListed(frames, &cursor, frame))
            continue;
        written = std::fwrite(bytes, 1, sizeof bytes, out) == sizeof bytes;
        if (!written)
            writeError = errno;
    }
    CloseTune();
    if (std::fclose(out) != 0 && written) {
        written = false;
        writeError = errno;
    }
    if (stopped) {
        *reason = "stopped while the tune was being rendered";
        return false;
    }
    if (!written) {
        *reason = "cannot write " + wavPath + ": " + std::strerror(writeError != 0 ? writeError : EIO);
        return false;
    }
    return true;
}
