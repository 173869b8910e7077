// music_shared.cpp -- what both music back ends share: the version, the argument checks, and the tune as they make it
// from its file (checks of the file's bytes and the load flags' meanings).
#include "platform/music_shared.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/music_settings.h"
#include "platform/open_file.h"
#include "platform/refusal.h"
#include "platform/seam_checks.h"

// The calls of this file whose failure a test may ask for.
static const SeamCall kSeamBASSMOD_GetVersion = SeamDeclareCall("BASSMOD_GetVersion");
static const SeamCall kSeamBASSMOD_Init = SeamDeclareCall("BASSMOD_Init");
static const SeamCall kSeamBASSMOD_MusicLoad = SeamDeclareCall("BASSMOD_MusicLoad");

// The load flags that have a meaning of ours; any other bit is refused.
static const DWORD kKnownLoadFlags = MUSIC_FLAG_SOFT_STEREO | MUSIC_FLAG_LOOP | MUSIC_FLAG_RAMP | MUSIC_FLAG_SMOOTH;

// The bytes a ProTracker-style module (31 samples, its channel count in the tag at byte 1080) needs for its header,
// all its patterns and all its sample data; 0 for a file without such a tag.
static size_t ProtrackerModuleSize(const std::vector<char>& data)
{
    const size_t kHeaderSize = 1084, kTagAt = 1080, kOrdersAt = 952, kSampleHeadersAt = 20;
    if (data.size() < kHeaderSize)
        return 0;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data.data());
    const char* tag = data.data() + kTagAt;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    size_t channels = 0;
    if (!std::memcmp(tag, "M.K.", 4) || !std::memcmp(tag, "M!K!", 4) || !std::memcmp(tag, "FLT4", 4))
        channels = 4;
    else if (digit(tag[0]) && !std::memcmp(tag + 1, "CHN", 3))
        channels = static_cast<size_t>(tag[0] - '0');
    else if (digit(tag[0]) && digit(tag[1]) && (!std::memcmp(tag + 2, "CH", 2) || !std::memcmp(tag + 2, "CN", 2)))
        channels = static_cast<size_t>((tag[0] - '0') * 10 + (tag[1] - '0'));
    if (channels == 0)
        return 0;
    size_t patterns = 0;
    for (size_t order = 0; order < 128; ++order)
        patterns = std::max<size_t>(patterns, bytes[kOrdersAt + order] + 1u);
    size_t sampleBytes = 0;
    for (size_t sample = 0; sample < 31; ++sample) {
        const unsigned char* header = bytes + kSampleHeadersAt + 30 * sample;
        sampleBytes += 2 * ((static_cast<size_t>(header[22]) << 8) | header[23]);
    }
    return kHeaderSize + patterns * 64 * channels * 4 + sampleBytes;
}

// Applies our meanings of the load flags to a freshly made module.
static void ApplyLoadFlags(openmpt_module* module, DWORD flags)
{
    openmpt_module_set_repeat_count(module, (flags & MUSIC_FLAG_LOOP) ? -1 : 0);
    openmpt_module_set_render_param(module, OPENMPT_MODULE_RENDER_VOLUMERAMPING_STRENGTH,
                                    (flags & MUSIC_FLAG_RAMP) ? kRampStrength : 0);
    openmpt_module_set_render_param(module, OPENMPT_MODULE_RENDER_INTERPOLATIONFILTER_LENGTH,
                                    (flags & MUSIC_FLAG_SMOOTH) ? kSmoothFilterTaps : 1);
    openmpt_module_set_render_param(module, OPENMPT_MODULE_RENDER_STEREOSEPARATION_PERCENT,
                                    (flags & MUSIC_FLAG_SOFT_STEREO) ? kSoftStereoSeparation : 100);
}

openmpt_module* CreateTuneModule(const std::vector<char>& data, DWORD flags)
{
    if (data.size() < ProtrackerModuleSize(data))
        return nullptr;
    openmpt_module* module = openmpt_module_create_from_memory2(data.data(), data.size(), openmpt_log_func_silent,
                                                                nullptr, openmpt_error_func_ignore, nullptr, nullptr,
                                                                nullptr, nullptr);
    if (!module)
        return nullptr;
    ApplyLoadFlags(module, flags);
    return module;
}

bool ReadTuneBytes(long long size, const std::function<long long(char*, size_t)>& read, std::vector<char>* data)
{
    if (size <= 0 || size > kLargestTune)
        return false;
    // one byte more than the file's size, so that a file that grows while it is read is noticed
    data->resize(static_cast<size_t>(size) + 1);
    size_t used = 0;
    while (used < data->size()) {
        long long got = read(data->data() + used, data->size() - used);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        used += static_cast<size_t>(got);
    }
    if (used == 0 || used > static_cast<size_t>(size))
        return false;
    data->resize(used);
    return true;
}

// Reads a whole regular file of at most kLargestTune bytes, opened without waiting on it; false when it is missing,
// unreadable, not a regular file, too large or changing.
static bool ReadTuneFile(const char* name, std::vector<char>* data)
{
    long long size = 0;
    FILE* file = OpenRegularFile(name, &size);
    if (!file)
        return false;
    bool read = ReadTuneBytes(
        size,
        [file](char* into, size_t most) -> long long {
            size_t got = std::fread(into, 1, most, file);
            return got == 0 && std::ferror(file) ? -1 : static_cast<long long>(got);
        },
        data);
    std::fclose(file);
    return read;
}

openmpt_module* LoadTuneModule(const char* name, DWORD flags)
{
    std::vector<char> data;
    if (!ReadTuneFile(name, &data))
        return nullptr;
    return CreateTuneModule(data, flags);
}

// The library version the demo insists on.
DWORD WINAPI BASSMOD_GetVersion(void)
{
    if (SeamShouldFail(kSeamBASSMOD_GetVersion))
        return 0;
    return 2;
}

bool MusicInitAccepted(int device, DWORD frequency, DWORD flags)
{
    if (device != -1)
        RefuseArgument("BASSMOD_Init", "device (only -1, the default output)");
    if (frequency != static_cast<DWORD>(kMusicRate) || flags != 0)
        RefuseArgument("BASSMOD_Init", "frequency or flags");
    return !SeamShouldFail(kSeamBASSMOD_Init);
}

bool MusicLoadAccepted(BOOL memory, DWORD offset, DWORD length, DWORD flags)
{
    if (memory)
        RefuseArgument("BASSMOD_MusicLoad", "load from memory");
    if (offset != 0 || length != 0)
        RefuseArgument("BASSMOD_MusicLoad", "offset or length");
    if (flags & ~kKnownLoadFlags)
        RefuseArgument("BASSMOD_MusicLoad", "load flags");
    return !SeamShouldFail(kSeamBASSMOD_MusicLoad);
}
