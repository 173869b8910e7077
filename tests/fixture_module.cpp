// fixture_module.cpp -- a tiny 4-channel ProTracker module that the tests play, built in memory.
#include "tests/fixture_module.h"

#include <cstring>
#include <fstream>

namespace {

// Appends a big-endian 16-bit word.
void PutWord(std::vector<unsigned char>* out, unsigned value)
{
    out->push_back(static_cast<unsigned char>(value >> 8));
    out->push_back(static_cast<unsigned char>(value & 0xFF));
}

}  // namespace

// A minimal 4-channel ProTracker module: one looping square-wave sample, one 64-row pattern at speed 2 (2.56 s),
// four notes on two channels.
std::vector<unsigned char> MakeTinyModule()
{
    std::vector<unsigned char> mod(20, 0);
    std::memcpy(mod.data(), "tiny test tune", 14);
    const unsigned sampleWords = 32;
    for (int s = 0; s < 31; ++s) {
        std::vector<unsigned char> header(22, 0);
        if (s == 0)
            std::memcpy(header.data(), "square", 6);
        mod.insert(mod.end(), header.begin(), header.end());
        PutWord(&mod, s == 0 ? sampleWords : 0);
        mod.push_back(0);                // finetune
        mod.push_back(s == 0 ? 64 : 0);  // volume
        PutWord(&mod, 0);                // loop start
        PutWord(&mod, s == 0 ? sampleWords : 1);
    }
    mod.push_back(1);    // song length: one position
    mod.push_back(127);  // restart byte
    std::vector<unsigned char> orders(128, 0);
    mod.insert(mod.end(), orders.begin(), orders.end());
    mod.insert(mod.end(), {'M', '.', 'K', '.'});

    std::vector<unsigned char> pattern(64 * 4 * 4, 0);
    auto cell = [&](int row, int channel, unsigned sample, unsigned period, unsigned effect, unsigned param) {
        unsigned char* c = &pattern[(row * 4 + channel) * 4];
        c[0] = static_cast<unsigned char>((sample & 0xF0) | (period >> 8));
        c[1] = static_cast<unsigned char>(period & 0xFF);
        c[2] = static_cast<unsigned char>(((sample & 0x0F) << 4) | effect);
        c[3] = static_cast<unsigned char>(param);
    };
    cell(0, 3, 0, 0, 0xF, 2);  // speed 2
    const unsigned periods[] = {428, 381, 339, 320};
    for (int i = 0; i < 4; ++i) {
        cell(i * 16, 0, 1, periods[i], 0, 0);
        cell(i * 16 + 8, 1, 1, periods[3 - i], 0, 0);
    }
    mod.insert(mod.end(), pattern.begin(), pattern.end());

    for (unsigned i = 0; i < sampleWords * 2; ++i)
        mod.push_back(static_cast<unsigned char>((i % 16) < 8 ? 100 : -100));
    return mod;
}

bool WriteTinyModule(const std::string& path)
{
    std::vector<unsigned char> bytes = MakeTinyModule();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}
