// mod_writer.h -- the ProTracker module writer: a song of samples, patterns and orders into "M.K." module bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kModChannels = 4;            // channels of a "M.K." module
constexpr int kModRows = 64;               // rows of every pattern
constexpr int kModSampleSlots = 31;        // sample slots in the header
constexpr double kPaulaClock = 3546895.0;  // PAL Amiga clock that turns periods into playback rates

// One sample: signed 8-bit data, default volume 0..64, finetune -8..7, loop in bytes (loopLength 0: no loop).
struct ModSample {
    std::string name;
    std::vector<int8_t> data;
    int volume = 64;
    int finetune = 0;
    size_t loopStart = 0;
    size_t loopLength = 0;
};

// One cell of a pattern: period 0 for no note, sample 0 for none, effect and parameter as ProTracker has them.
struct ModCell {
    int period = 0;
    int sample = 0;
    int effect = 0;
    int param = 0;
};

// A pattern: 64 rows of four cells.
struct ModPattern {
    ModCell cells[kModRows][kModChannels];
};

// A whole song; samples fill slots 1.. in order, orders index patterns.
struct ModSong {
    std::string title;
    std::vector<ModSample> samples;
    std::vector<ModPattern> patterns;
    std::vector<int> orders;
};

// Returns the Amiga period of a tracker note such as "C-2" or "F#3" (octaves 1 to 3), or 0 if it is not one.
int NotePeriod(const std::string& note);

// Returns the playback rate in Hz at which a sample plays for the given period.
double PeriodRate(int period);

// Serialises a song into module bytes; returns false with a reason when the song does not fit the format.
bool WriteModule(const ModSong& song, std::vector<uint8_t>& bytes, std::string& reason);
