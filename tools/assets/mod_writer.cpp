// mod_writer.cpp -- the ProTracker module writer: a song of samples, patterns and orders into "M.K." module bytes.
#include "mod_writer.h"

#include <cstring>

// Turns a song of samples, patterns and orders into the bytes of a four-channel module, and looks
// up periods for note names and playback rates for periods. WriteModule checks the limits first
// and only then appends the header, the patterns and the sample data, so the order of its appends
// is the file layout. The reason string carries the outcome of the checks: as long as it is empty,
// no fault has been found.
static const int kPeriodTable[36] = {  // finetune-0 periods of C-1 .. B-3
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453, 428, 404, 381, 360, 339, 320,
    302, 285, 269, 254, 240, 226, 214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

int NotePeriod(const std::string& note)
{
    static const char* kNoteNames[12] = {"C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-"};
    if (note.size() != 3 || note[2] < '1' || note[2] > '3')
        return 0;
    // The octave digit picks a row of twelve periods and the name a place in it: "C-2" gives 1 *
    // 12 + 0, which is period 428.
    for (int i = 0; i < 12; ++i) {
        if (note.compare(0, 2, kNoteNames[i]) == 0)
            return kPeriodTable[(note[2] - '1') * 12 + i];
    }
    return 0;
}

// The period must not be 0, the value that marks a cell without a note; period 428 gives about
// 8287 Hz.
double PeriodRate(int period) { return kPaulaClock / period; }

// Appends a big-endian 16-bit word.
static void PutWord(std::vector<uint8_t>& out, unsigned value)
{
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value & 0xFF));
}

// Appends a text field of exactly `size` bytes, cut or padded with zeros.
static void PutText(std::vector<uint8_t>& out, const std::string& text, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

// Checks one sample against the header's limits: even sizes in words, loop inside the data.
static bool CheckSample(const ModSample& s, std::string& reason)
{
    // The header counts words in 16 bits, so a sample can hold at most 131070 bytes.
    if (s.data.size() % 2 || s.data.size() > 2 * 0xFFFFu)
        reason = "sample '" + s.name + "' has an odd or too large size";
    else if (s.loopStart % 2 || s.loopLength % 2)
        reason = "sample '" + s.name + "' has an odd loop";
    else if (s.loopLength && s.loopStart + s.loopLength > s.data.size())
        reason = "sample '" + s.name + "' loops past its end";
    else if (s.volume < 0 || s.volume > 64 || s.finetune < -8 || s.finetune > 7)
        reason = "sample '" + s.name + "' has a bad volume or finetune";
    // This holds only if the caller passes an empty reason in.
    return reason.empty();
}

bool WriteModule(const ModSong& song, std::vector<uint8_t>& bytes, std::string& reason)
{
    reason.clear();
    if (song.samples.size() > kModSampleSlots)
        reason = "more than 31 samples";
    else if (song.orders.empty() || song.orders.size() > 128)
        reason = "the order list needs 1 to 128 entries";
    else if (song.patterns.empty() || song.patterns.size() > 64)
        reason = "the song needs 1 to 64 patterns";
    for (int order : song.orders) {
        if (order < 0 || order >= static_cast<int>(song.patterns.size()))
            reason = "an order names a missing pattern";
    }
    for (const ModSample& s : song.samples) {
        if (reason.empty())
            CheckSample(s, reason);
    }
    // Leaving before the clear keeps the caller's bytes untouched when the song is refused.
    if (!reason.empty())
        return false;

    bytes.clear();
    PutText(bytes, song.title, 20);
    for (int slot = 0; slot < kModSampleSlots; ++slot) {
        ModSample none;
        const ModSample& s = slot < static_cast<int>(song.samples.size()) ? song.samples[slot] : none;
        PutText(bytes, s.name, 22);
        PutWord(bytes, static_cast<unsigned>(s.data.size() / 2));
        // The signed finetune becomes a four-bit two's complement value: -1 is stored as 15, -8 as
        // 8.
        bytes.push_back(static_cast<uint8_t>(s.finetune & 0x0F));
        bytes.push_back(static_cast<uint8_t>(s.volume));
        PutWord(bytes, static_cast<unsigned>(s.loopLength ? s.loopStart / 2 : 0));
        // A sample without a loop is written as start 0 and length one word, ProTracker's
        // convention for no repeat.
        PutWord(bytes, static_cast<unsigned>(s.loopLength ? s.loopLength / 2 : 1));
    }
    bytes.push_back(static_cast<uint8_t>(song.orders.size()));
    bytes.push_back(127);
    for (int i = 0; i < 128; ++i)
        bytes.push_back(static_cast<uint8_t>(i < static_cast<int>(song.orders.size()) ? song.orders[i] : 0));
    PutText(bytes, "M.K.", 4);

    // Only the patterns up to the highest one named by the order list are stored.
    int storedPatterns = 0;
    // The format stores no pattern count; readers take it from the highest order, so an extra
    // pattern here would shift the sample data.
    for (int order : song.orders)
        storedPatterns = order + 1 > storedPatterns ? order + 1 : storedPatterns;
    for (int p = 0; p < storedPatterns; ++p) {
        for (int row = 0; row < kModRows; ++row) {
            for (int ch = 0; ch < kModChannels; ++ch) {
                const ModCell& c = song.patterns[p].cells[row][ch];
                // The sample number is split over two bytes: sample 0x12, period 0x1AC, effect 0xC
                // and parameter 0x1C become 11 AC 2C 1C.
                bytes.push_back(static_cast<uint8_t>((c.sample & 0xF0) | ((c.period >> 8) & 0x0F)));
                bytes.push_back(static_cast<uint8_t>(c.period & 0xFF));
                bytes.push_back(static_cast<uint8_t>(((c.sample & 0x0F) << 4) | (c.effect & 0x0F)));
                bytes.push_back(static_cast<uint8_t>(c.param));
            }
        }
    }
    // Sample data follows in slot order without separators, so the lengths in the header alone
    // tell where each one starts.
    for (const ModSample& s : song.samples) {
        for (int8_t v : s.data)
            bytes.push_back(static_cast<uint8_t>(v));
    }
    return true;
}
