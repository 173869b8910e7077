// carol.cpp -- the carol arrangement: "Jingle Bells" and "Deck the Halls" scored for four tracker channels.
#include "carol.h"

#include <sstream>
#include <vector>

#include "sample_synth.h"

// Sample slots of the instruments, in the order the song lists them.
enum Instrument { kCelesta = 1, kBass, kPluck, kKick, kSnare, kBells };

// Channels: the Amiga pans melody and drums left, bass and chords right; the intro pans them closer together.
enum Channel { kMelodyChannel = 0, kBassChannel = 1, kChordChannel = 2, kDrumChannel = 3 };

// One pattern's score, four bars of 4/4 at sixteen rows a bar.
// melody, bass: bars split by '|', each bar 4, 8 or 16 tokens (quarters, eighths or sixteenths):
//   a tracker note ("C-2", "F#1"), "---" to let the note ring on, "===" to release it.
//   The celesta sounds middle C at "C-2"; the bass sounds an octave lower than written.
// chords: 1, 2 or 4 chord names a bar ("G", "Am", "D7"), played as arpeggios by the harp at the rows that
//   `strum` marks with 'x' (one sixteen-row bar, repeated).
// drums: sixteen rows a bar: 'K' kick, 'S' snare, 'B' sleigh bells, 'b' softer sleigh bells, '.' nothing.
struct Score {
    const char* name;
    const char* melody;
    const char* chords;
    const char* bass;
    const char* strum;
    const char* drums;
};

static const char* kOffbeats = "..x...x...x...x.";  // strums on the "and" of every beat: the sleigh's trot
static const char* kBeats = "x...x...x...x...";     // strums on every beat: the carol's stately march

static const Score kScores[] = {
    {"intro: oh what fun it is to ride",
     "C-3 --- C-3 --- C-3 --- --- C-3 | C-3 --- B-2 --- B-2 --- B-2 B-2 | D-3 --- D-3 --- C-3 --- A-2 --- | G-2 --- "
     "--- --- --- --- === ---",
     "C | G | D7 | G", "C-2 --- G-1 --- | G-1 --- D-1 --- | D-1 --- A-1 --- | G-1 --- D-1 ---", "....x.......x...",
     "K...b.b.B...b.bb | K...b.b.B...b.bb | K...b.b.B...b.bb | K.b.S.b.S.bbS.SS"},
    {"verse: dashing through the snow",
     "D-2 --- B-2 --- A-2 --- G-2 --- | D-2 --- --- --- --- --- D-2 D-2 | D-2 --- B-2 --- A-2 --- G-2 --- | E-2 --- "
     "--- --- --- --- --- ---",
     "G | G | G | C", "G-1 --- D-1 --- | G-1 --- D-1 --- | G-1 --- D-1 --- | C-2 --- G-1 ---", kOffbeats,
     "K.b.S.b.K.b.S.bb | K.b.S.b.K.b.S.bb | K.b.S.b.K.b.S.bb | K.b.S.b.K.bbS.b."},
    {"verse: o'er the fields we go",
     "E-2 --- C-3 --- B-2 --- A-2 --- | F#2 --- --- --- --- --- --- --- | D-3 --- D-3 --- C-3 --- A-2 --- | B-2 --- "
     "--- --- --- --- --- ---",
     "Am | D | D7 | G", "A-1 --- E-1 --- | D-1 --- A-1 --- | D-1 --- F#1 --- | G-1 --- D-1 ---", kOffbeats,
     "K.b.S.b.K.b.S.bb | K.b.S.b.K.b.S.bb | K.b.S.b.K.b.S.bb | K.b.S.b.K.bbS.SS"},
    {"verse: bells on bobtail ring",
     "D-2 --- B-2 --- A-2 --- G-2 --- | D-2 --- --- --- --- --- --- --- | D-2 --- B-2 --- A-2 --- G-2 --- | E-2 --- "
     "--- --- --- --- E-2 ---",
     "G | G | G | C", "G-1 --- D-1 --- | G-1 --- D-1 --- | G-1 --- D-1 --- | C-2 --- G-1 ---", kOffbeats,
     "K.b.S.b.K.b.S.bb | K.b.S.b.K.b.S.bb | K.b.S.b.K.b.S.bb | K.b.S.b.K.bbS.b."},
    {"verse: a sleighing song tonight",
     "E-2 --- C-3 --- B-2 --- A-2 --- | D-3 --- D-3 --- D-3 --- D-3 --- | E-3 --- D-3 --- C-3 --- A-2 --- | G-2 --- "
     "--- --- D-3 --- --- ---",
     "Am | D | D7 | G D7", "A-1 --- E-1 --- | D-1 --- A-1 --- | D-1 --- F#1 --- | G-1 --- D-1 ---", kOffbeats,
     "K.b.S.b.K.b.S.bb | K.b.S.b.K.b.S.bb | K.b.S.b.K.b.S.bb | K.b.S.b.S.SSS.SS"},
    {"chorus: jingle bells, jingle bells",
     "B-2 --- B-2 --- B-2 --- --- --- | B-2 --- B-2 --- B-2 --- --- --- | B-2 --- D-3 --- G-2 --- --- A-2 | B-2 --- "
     "--- --- --- --- --- ---",
     "G | G | G | G", "G-1 --- D-1 --- | G-1 --- D-1 --- | G-1 --- D-1 --- | G-1 A-1 B-1 B-1", kOffbeats,
     "K.bbS.bbK.bbS.bb | K.bbS.bbK.bbS.bb | K.bbS.bbK.bbS.bb | K.bbS.bbK.bbS.bb"},
    {"chorus: oh what fun",
     "C-3 --- C-3 --- C-3 --- --- C-3 | C-3 --- B-2 --- B-2 --- B-2 B-2 | B-2 --- A-2 --- A-2 --- B-2 --- | A-2 --- "
     "--- --- D-3 --- --- ---",
     "C | G | A7 | D7", "C-2 --- G-1 --- | G-1 --- D-1 --- | A-1 --- E-1 --- | D-1 --- --- --- A-1 --- F#1 ---",
     kOffbeats, "K.bbS.bbK.bbS.bb | K.bbS.bbK.bbS.bb | K.bbS.bbK.bbS.bb | K.bbS.bbK.bbS.SS"},
    {"chorus: one-horse open sleigh",
     "C-3 --- C-3 --- C-3 --- --- C-3 | C-3 --- B-2 --- B-2 --- B-2 B-2 | D-3 --- D-3 --- C-3 --- A-2 --- | G-2 --- "
     "--- --- --- --- === ---",
     "C | G | D7 | G", "C-2 --- G-1 --- | G-1 --- D-1 --- | D-1 --- A-1 --- | G-1 --- D-1 ---", kOffbeats,
     "K.bbS.bbK.bbS.bb | K.bbS.bbK.bbS.bb | K.bbS.bbK.bbS.bb | K.bbS.bbS.SSSSSS"},
    {"deck: deck the halls with boughs of holly",
     "G-2 --- --- F-2 E-2 --- D-2 --- | C-2 --- D-2 --- E-2 --- C-2 --- | D-2 E-2 F-2 D-2 E-2 --- --- D-2 | C-2 --- "
     "B-1 --- C-2 --- --- ---",
     "C | C | G7 C | G7 C", "C-2 --- G-1 --- | C-2 --- G-1 --- | G-1 --- C-2 --- | G-1 --- C-2 ---", kBeats,
     "K.b.S.b.K.b.S.b. | K.b.S.b.K.b.S.b. | K.b.S.b.K.b.S.b. | K.b.S.b.K.b.S.bb"},
    {"deck: don we now our gay apparel",
     "D-2 --- --- E-2 F-2 --- D-2 --- | E-2 --- --- F-2 G-2 --- D-2 --- | E-2 F#2 G-2 --- A-2 B-2 C-3 --- | B-2 --- "
     "A-2 --- G-2 --- --- ---",
     "G7 | C G | Em D7 | G G7", "G-1 --- D-1 --- | C-2 --- G-1 --- | E-1 --- D-1 --- | G-1 --- B-1 ---", kBeats,
     "K.b.S.b.K.b.S.b. | K.b.S.b.K.b.S.b. | K.b.S.b.K.b.S.b. | K.b.S.b.K.bbS.SS"},
    {"deck: troll the ancient yuletide carol",
     "G-2 --- --- F-2 E-2 --- D-2 --- | C-2 --- D-2 --- E-2 --- C-2 --- | A-2 A-2 A-2 A-2 G-2 --- --- F-2 | E-2 --- "
     "D-2 --- C-2 --- --- ---",
     "C | C | F G7 | C G7 C D7", "C-2 --- G-1 --- | C-2 --- G-1 --- | F-1 --- G-1 --- | C-2 G-1 C-2 D-1", kBeats,
     "K.b.S.b.K.b.S.b. | K.b.S.b.K.b.S.b. | K.b.S.b.K.b.S.b. | K.b.S.b.S.SSSSSS"},
};

// The order of the scores above: intro, verse, chorus, two verses of the carol, chorus again, then round again.
static const int kSongOrder[] = {0, 1, 2, 3, 4, 5, 6, 5, 7, 8, 8, 9, 10, 5, 6, 5, 7};

// Splits a part into its four bars, each a list of tokens.
static bool SplitBars(const std::string& part, std::vector<std::vector<std::string>>& bars, std::string& reason)
{
    bars.clear();
    std::stringstream barStream(part);
    std::string bar;
    while (std::getline(barStream, bar, '|')) {
        std::stringstream tokenStream(bar);
        std::vector<std::string> tokens;
        std::string token;
        while (tokenStream >> token)
            tokens.push_back(token);
        bars.push_back(tokens);
    }
    if (bars.size() != 4)
        reason = "a part of " + std::to_string(bars.size()) + " bars in '" + part + "'";
    return reason.empty();
}

// Returns how many rows one token of a bar lasts, or 0 if the bar has a count of tokens that does not divide it.
static int RowsPerToken(size_t tokens)
{
    return (tokens == 1 || tokens == 2 || tokens == 4 || tokens == 8 || tokens == 16) ? static_cast<int>(16 / tokens)
                                                                                      : 0;
}

// Writes a melodic part (notes, holds and releases) into one channel of a pattern.
static bool PlaceNotes(ModPattern& pattern, int channel, int sample, const char* part, std::string& reason)
{
    std::vector<std::vector<std::string>> bars;
    if (!SplitBars(part, bars, reason))
        return false;
    for (int b = 0; b < 4; ++b) {
        int step = RowsPerToken(bars[b].size());
        if (!step) {
            reason = "a bar of " + std::to_string(bars[b].size()) + " tokens in '" + part + "'";
            return false;
        }
        for (size_t t = 0; t < bars[b].size(); ++t) {
            const std::string& token = bars[b][t];
            ModCell& cell = pattern.cells[b * 16 + t * step][channel];
            if (token == "---")
                continue;
            if (token == "===") {
                cell.effect = 0xA;
                cell.param = 0x0F;
                continue;
            }
            cell.period = NotePeriod(token);
            if (!cell.period) {
                reason = "'" + token + "' is not a note";
                return false;
            }
            cell.sample = sample;
        }
    }
    return true;
}

// Reads a chord name: sets the tracker note of its root (between D-1 and C#2) and its arpeggio parameter.
static bool ReadChord(const std::string& name, std::string& root, int& arpeggio)
{
    static const char* kLetters = "C-C#D-D#E-F-F#G-G#A-A#B-";
    std::string pitch = name.substr(0, 1) + (name.size() > 1 && name[1] == '#' ? "#" : "-");
    std::string quality = name.substr(pitch[1] == '#' ? 2 : 1);
    int index = -1;
    for (int i = 0; i < 12; ++i) {
        if (pitch == std::string(kLetters + 2 * i, 2))
            index = i;
    }
    if (index < 0)
        return false;
    root = pitch + (index < 2 ? "2" : "1");
    if (quality.empty())
        arpeggio = 0x47;
    else if (quality == "m")
        arpeggio = 0x37;
    else if (quality == "7")
        arpeggio = 0x4A;
    else if (quality == "m7")
        arpeggio = 0x3A;
    else if (quality == "maj7")
        arpeggio = 0x4B;
    else if (quality == "sus4")
        arpeggio = 0x57;
    else
        return false;
    return true;
}

// Writes the strummed chords into the chord channel: a harp note on each strum, its arpeggio held while the chord lasts.
static bool PlaceChords(ModPattern& pattern, const Score& score, std::string& reason)
{
    std::vector<std::vector<std::string>> bars;
    if (!SplitBars(score.chords, bars, reason))
        return false;
    std::string rowChord[kModRows];
    for (int b = 0; b < 4; ++b) {
        int step = RowsPerToken(bars[b].size());
        if (!step || step < 4) {
            reason = "chords change faster than each beat in '" + std::string(score.chords) + "'";
            return false;
        }
        for (int row = 0; row < 16; ++row)
            rowChord[b * 16 + row] = bars[b][row / step];
    }
    std::string struck;
    for (int row = 0; row < kModRows; ++row) {
        std::string root;
        int arpeggio = 0;
        if (!ReadChord(rowChord[row], root, arpeggio)) {
            reason = "'" + rowChord[row] + "' is not a chord";
            return false;
        }
        ModCell& cell = pattern.cells[row][kChordChannel];
        if (score.strum[row % 16] == 'x') {
            cell.period = NotePeriod(root);
            cell.sample = kPluck;
            struck = rowChord[row];
        }
        if (struck == rowChord[row]) {
            cell.effect = 0x0;
            cell.param = arpeggio;
        } else if (!struck.empty()) {
            cell.effect = 0xC;
            cell.param = 0;
            struck.clear();
        }
    }
    return true;
}

// Writes the drum rows into the drum channel.
static bool PlaceDrums(ModPattern& pattern, const char* part, std::string& reason)
{
    std::vector<std::vector<std::string>> bars;
    if (!SplitBars(part, bars, reason))
        return false;
    for (int b = 0; b < 4; ++b) {
        if (bars[b].size() != 1 || bars[b][0].size() != 16) {
            reason = "a drum bar is not sixteen rows in '" + std::string(part) + "'";
            return false;
        }
        for (int row = 0; row < 16; ++row) {
            ModCell& cell = pattern.cells[b * 16 + row][kDrumChannel];
            switch (bars[b][0][row]) {
            case 'K':
                cell.period = NotePeriod("C-3");
                cell.sample = kKick;
                break;
            case 'S':
                cell.period = NotePeriod("C-3");
                cell.sample = kSnare;
                break;
            case 'B':
                cell.period = NotePeriod("B-3");
                cell.sample = kBells;
                break;
            case 'b':
                cell.period = NotePeriod("B-3");
                cell.sample = kBells;
                cell.effect = 0xC;
                cell.param = 28;
                break;
            case '.':
                break;
            default:
                reason = std::string("'") + bars[b][0][row] + "' is not a drum";
                return false;
            }
        }
    }
    return true;
}

bool ArrangeCarol(ModSong& song, std::string& reason)
{
    song = ModSong();
    song.title = "Jingle all the Halls";
    song.samples = {SynthCelesta(), SynthBass(), SynthPluck(), SynthKick(), SynthSnare(), SynthSleighBells()};
    const char* credits[] = {"",
                             "Jingle Bells (1857)",
                             "& Deck the Halls",
                             "arranged for four",
                             "channels, made from",
                             "source by vornazava"};
    for (const char* line : credits) {
        ModSample text;
        text.name = line;
        song.samples.push_back(text);
    }
    for (const Score& score : kScores) {
        ModPattern pattern;
        if (!PlaceNotes(pattern, kMelodyChannel, kCelesta, score.melody, reason) ||
            !PlaceNotes(pattern, kBassChannel, kBass, score.bass, reason) || !PlaceChords(pattern, score, reason) ||
            !PlaceDrums(pattern, score.drums, reason)) {
            reason = std::string(score.name) + ": " + reason;
            return false;
        }
        song.patterns.push_back(pattern);
    }
    // The intro's first row sets the pace, 140 beats a minute at six ticks a row, and draws the four channels in
    // from the Amiga's hard left and right towards the middle, on every pass of the song.
    ModPattern& intro = song.patterns[0];
    const int pan[kModChannels] = {0x70, 0x90, 0xA8, 0x58};
    const int panRow[kModChannels] = {0, 0, 1, 0};
    for (int channel = 0; channel < kModChannels; ++channel) {
        ModCell& cell = intro.cells[panRow[channel]][channel];
        if (cell.effect || cell.param) {
            reason = "the intro's first rows have no room to pan";
            return false;
        }
        cell.effect = 0x8;
        cell.param = pan[channel];
    }
    ModCell& pace = intro.cells[0][kChordChannel];
    if (pace.effect || pace.param) {
        reason = "the intro's first row has no room to set the pace";
        return false;
    }
    pace.effect = 0xF;
    pace.param = 140;
    for (int order : kSongOrder)
        song.orders.push_back(order);
    return true;
}
