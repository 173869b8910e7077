// sample_synth.cpp -- the sample synthesiser: the tune's instruments computed into 8-bit signed samples.
#include "sample_synth.h"

#include <cmath>
#include <cstdint>
#include <vector>

static const double kPi = 3.14159265358979323846;
static const double kMiddleC = 261.6255653005986;  // C4 in Hz: what "C-2" sounds on the treble instruments

// A small deterministic noise source, so that every run makes the same bytes.
struct NoiseSource {
    uint32_t state;
};

// Returns the next noise value in [-1, 1).
static double NextNoise(NoiseSource& noise)
{
    noise.state = noise.state * 1664525u + 1013904223u;
    return static_cast<double>(noise.state >> 8) / 8388608.0 - 1.0;
}

// Returns a value in [0, 1) from the noise source.
static double NextUniform(NoiseSource& noise) { return (NextNoise(noise) + 1.0) * 0.5; }

// Rounds a length in sample frames up to the even count the module format needs.
static size_t EvenLength(double frames)
{
    size_t n = static_cast<size_t>(std::ceil(frames));
    return n + (n & 1);
}

// Scales a wave to the full 8-bit range and rounds it, first rounding off its peaks by `drive` (0: none) so that
// the body of the sound sits louder under the same peak; the first two bytes stay silent for one-shot playback.
static std::vector<int8_t> Quantise(const std::vector<double>& wave, double drive)
{
    double peak = 1e-9;
    for (double v : wave)
        peak = std::fabs(v) > peak ? std::fabs(v) : peak;
    std::vector<int8_t> out(wave.size());
    for (size_t i = 0; i < wave.size(); ++i) {
        double v = wave[i] / peak;
        if (drive > 0)
            v = std::tanh(drive * v) / std::tanh(drive);
        long q = std::lround(v * 126.0);
        out[i] = static_cast<int8_t>(q < -127 ? -127 : (q > 127 ? 127 : q));
    }
    return out;
}

// Finds a loop of whole cycles near an even number of frames; returns its length and sets the exact frequency.
static size_t FindLoop(double rate, double frequency, size_t minFrames, double& loopFrequency)
{
    double cycle = rate / frequency;
    size_t bestLength = 0;
    double bestError = 1e9;
    for (int cycles = 1; cycles < 400; ++cycles) {
        double frames = cycles * cycle;
        if (frames < minFrames)
            continue;
        double even = 2.0 * std::round(frames / 2.0);
        double error = std::fabs(frames - even) / cycles;
        if (error < bestError) {
            bestError = error;
            bestLength = static_cast<size_t>(even);
            loopFrequency = cycles * rate / even;
        }
    }
    return bestLength;
}

// One harmonic of a sustained tone: its ratio, level at the strike, level while held, decay time in seconds.
struct Partial {
    double ratio;
    double strike;
    double hold;
    double decay;
};

// Builds a struck tone that decays into a looped sustain: harmonic partials settle to their hold levels and
// inharmonic ones die away before the loop begins, so the loop holds a steady, seamless waveform.
static ModSample SynthSustained(const char* name, double frequency, double attackSeconds,
                                const std::vector<Partial>& partials, double drive)
{
    double rate = PeriodRate(NotePeriod("C-2"));
    double f = frequency;
    size_t loopLength = FindLoop(rate, frequency, 800, f);
    size_t loopStart = EvenLength(attackSeconds * rate);
    size_t total = loopStart + loopLength;
    double settle = loopStart / rate;
    std::vector<double> wave(total);
    for (size_t n = 0; n < total; ++n) {
        double t = n / rate;
        double fade = t >= settle
                          ? 0.0
                          : (t < 0.6 * settle ? 1.0 : 0.5 + 0.5 * std::cos(kPi * (t - 0.6 * settle) / (0.4 * settle)));
        double onset = t < 0.003 ? t / 0.003 : 1.0;
        double v = 0.0;
        for (const Partial& p : partials) {
            bool harmonic = std::fabs(p.ratio - std::round(p.ratio)) < 1e-9;
            double excess = (p.strike - p.hold) * std::exp(-t / p.decay) * fade;
            double level = (harmonic ? p.hold : 0.0) + excess;
            double frequencyHere = harmonic ? p.ratio * f : p.ratio * frequency;
            v += level * std::sin(2.0 * kPi * frequencyHere * t);
        }
        wave[n] = v * onset;
    }
    ModSample s;
    s.name = name;
    s.data = Quantise(wave, drive);
    s.loopStart = loopStart;
    s.loopLength = loopLength;
    return s;
}

ModSample SynthCelesta()
{
    std::vector<Partial> partials = {{1.0, 1.00, 0.46, 0.45}, {2.0, 0.42, 0.10, 0.22},  {3.0, 0.20, 0.04, 0.12},
                                     {4.0, 0.10, 0.0, 0.08},  {2.756, 0.30, 0.0, 0.10}, {5.404, 0.16, 0.0, 0.04}};
    ModSample s = SynthSustained("Celesta", kMiddleC, 0.75, partials, 1.6);
    s.volume = 64;
    return s;
}

ModSample SynthBass()
{
    std::vector<Partial> partials = {{1.0, 1.00, 0.70, 0.50},
                                     {2.0, 0.55, 0.18, 0.16},
                                     {3.0, 0.30, 0.06, 0.09},
                                     {4.0, 0.16, 0.0, 0.06},
                                     {5.0, 0.08, 0.0, 0.04}};
    ModSample s = SynthSustained("Round bass", kMiddleC / 2.0, 0.55, partials, 1.2);
    s.volume = 36;
    return s;
}

// A sample played once, without a loop: the wave quantised with the drive, at the given volume.
static ModSample OneShotSample(const char* name, const std::vector<double>& wave, double drive, int volume)
{
    ModSample s;
    s.name = name;
    s.data = Quantise(wave, drive);
    s.volume = volume;
    return s;
}

ModSample SynthPluck()
{
    double rate = PeriodRate(NotePeriod("C-2"));
    size_t total = EvenLength(0.5 * rate);
    std::vector<double> wave(total);
    for (size_t n = 2; n < total; ++n) {
        double t = (n - 2) / rate;
        double v = 0.0;
        for (int h = 1; h <= 10; ++h) {
            v += std::pow(h, -1.1) * std::exp(-t * (3.0 + 2.2 * h)) * std::sin(2.0 * kPi * h * kMiddleC * t);
        }
        double tail = t > 0.4 ? std::cos(0.5 * kPi * (t - 0.4) / 0.1) : 1.0;
        wave[n] = v * (t < 0.001 ? t / 0.001 : 1.0) * tail;
    }
    return OneShotSample("Harp pluck", wave, 1.0, 40);
}

ModSample SynthKick()
{
    double rate = PeriodRate(NotePeriod("C-3"));
    size_t total = EvenLength(0.38 * rate);
    std::vector<double> wave(total);
    NoiseSource noise = {0x4B1C4B1Cu};
    double phase = 0.0, click = 0.0;
    for (size_t n = 2; n < total; ++n) {
        double t = (n - 2) / rate;
        double f = 46.0 + 120.0 * std::exp(-t / 0.03);
        phase += 2.0 * kPi * f / rate;
        click += 0.35 * (NextNoise(noise) - click);
        double body = std::sin(phase) * std::exp(-t / 0.15);
        double tail = t > 0.3 ? std::cos(0.5 * kPi * (t - 0.3) / 0.08) : 1.0;
        wave[n] = (body + 0.5 * click * std::exp(-t / 0.004)) * tail;
    }
    return OneShotSample("Kick", wave, 2.2, 64);
}

ModSample SynthSnare()
{
    double rate = PeriodRate(NotePeriod("C-3"));
    size_t total = EvenLength(0.26 * rate);
    std::vector<double> wave(total);
    NoiseSource noise = {0x5AE5AE55u};
    double low = 0.0;
    for (size_t n = 2; n < total; ++n) {
        double t = (n - 2) / rate;
        double white = NextNoise(noise);
        low += 0.5 * (white - low);
        double rattle = (white - 0.6 * low) * std::exp(-t / 0.065);
        double tone = (0.7 * std::sin(2.0 * kPi * 185.0 * t) + 0.35 * std::sin(2.0 * kPi * 330.0 * t)) *
                      std::exp(-t / 0.035);
        double tail = t > 0.2 ? std::cos(0.5 * kPi * (t - 0.2) / 0.06) : 1.0;
        wave[n] = (rattle + tone) * (t < 0.0008 ? t / 0.0008 : 1.0) * tail;
    }
    return OneShotSample("Snare", wave, 1.8, 52);
}

ModSample SynthSleighBells()
{
    double rate = PeriodRate(NotePeriod("B-3"));
    size_t total = EvenLength(0.30 * rate);
    std::vector<double> wave(total, 0.0);
    NoiseSource noise = {0x1BE111u};
    for (int jingle = 0; jingle < 14; ++jingle) {
        double start = 0.045 * std::pow(NextUniform(noise), 1.6);
        double level = 0.5 + 0.5 * NextUniform(noise);
        double base = 4200.0 + 3600.0 * NextUniform(noise);
        double decay = 0.025 + 0.04 * NextUniform(noise);
        const double ratios[3] = {1.0, 1.47, 2.09};
        for (size_t n = static_cast<size_t>(start * rate) + 2; n < total; ++n) {
            double t = n / rate - start;
            double v = 0.0;
            for (int k = 0; k < 3; ++k) {
                double f = base * ratios[k];
                if (f < 0.45 * rate)
                    v += std::sin(2.0 * kPi * f * t) / (k + 1);
            }
            wave[n] += level * v * std::exp(-t / decay) * (t < 0.0005 ? t / 0.0005 : 1.0);
        }
    }
    double previous = 0.0;
    for (size_t n = 2; n < total; ++n) {
        double t = (n - 2) / rate;
        double white = NextNoise(noise);
        double high = white - previous;
        previous = white;
        wave[n] += 0.35 * high * std::exp(-t / 0.02);
        if (t > 0.24)
            wave[n] *= std::cos(0.5 * kPi * (t - 0.24) / 0.06);
    }
    return OneShotSample("Sleigh bells", wave, 1.2, 48);
}
