// tune_audio.h -- the demo's tune rendered off-line, 1/60 s of it for each video frame.
#pragma once

#include <string>
#include <vector>

#include "frame_list.h"
#include "platform/music_settings.h"

const int kTuneRate = kMusicRate;       // sample frames per second of the video's sound
const int kSamplesPerVideoFrame = 735;  // sample frames that one 60 fps video frame lasts

// Renders the module from its start with the demo's playback settings, in float as the demo does, and writes the 735
// sample frames of each listed frame (frame n covers the tune's sample frames (n-1)*735 up to n*735) as a 16-bit
// stereo WAV file, rounded without dither so that every run gives the same file; false with a reason when the
// module cannot be read or played or the file cannot be written.
bool WriteTuneWav(const std::string& modulePath, const std::vector<FrameRange>& frames, const std::string& wavPath,
                  std::string* reason);
