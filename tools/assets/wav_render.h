// wav_render.h -- the tune renderer: plays module bytes through libopenmpt into the bytes of a 16-bit stereo WAV file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kWavRate = 44100;  // sample rate of the rendering, the demo's output rate

// Renders `seconds` of the module, looping as the demo plays it (seconds <= 0: one pass of the song), into the bytes of
// a WAV file; false with a reason when libopenmpt cannot play it.
bool RenderWav(const std::vector<uint8_t>& module, double seconds, std::vector<uint8_t>& out, std::string& reason);
