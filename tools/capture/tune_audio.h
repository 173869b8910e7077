// tune_audio.h -- the demo's tune rendered off-line, 1/60 s of it for each video frame.
#pragma once

#include <string>
#include <vector>

const int kTuneRate = 44100;           // sample frames per second of the video's sound
const int kSamplesPerVideoFrame = 735; // sample frames that one 60 fps video frame lasts

// Renders the module with the demo's playback settings from its start and writes, as a 16-bit stereo WAV file, the
// 735 sample frames of each listed frame (frame n covers the tune's sample frames (n-1)*735 up to n*735);
// false with a reason when the module cannot be read or played or the file cannot be written.
bool WriteTuneWav(const std::string& modulePath, const std::vector<int>& frames, const std::string& wavPath,
                  std::string* reason);
