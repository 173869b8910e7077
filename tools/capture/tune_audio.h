// tune_audio.h -- the demo's tune rendered off-line, 1/60 s of it for each video frame.
#pragma once

#include <csignal>
#include <string>
#include <vector>

#include "frame_list.h"
#include "platform/music_settings.h"

const int kTuneRate = kMusicRate;                           // sample frames per second of the video's sound
const int kSamplesPerVideoFrame = 735;                      // sample frames that one 60 fps video frame lasts
const int kTuneFrameBytes = kSamplesPerVideoFrame * 2 * 2;  // one frame's sound: 16-bit stereo

// Loads the module to be rendered from its start with the demo's playback settings; false with a reason when it
// cannot be read or played.
bool OpenTune(const std::string& modulePath, std::string* reason);
// Renders the next video frame's sound (frame n covers the tune's sample frames (n-1)*735 up to n*735) in float as
// the demo does and gives it as 16-bit little-endian stereo bytes, rounded without dither so that every run gives the
// same bytes; silence past the tune's end.
void RenderTuneFrame(unsigned char bytes[kTuneFrameBytes]);
// Lets go of the module; harmless when none is open.
void CloseTune();
// Writes the sound of each listed frame as a 16-bit stereo WAV file; false with a reason when the module cannot be
// read or played, the file cannot be written (in the system's words) or stop was set (by a signal) on the way.
bool WriteTuneWav(const std::string& modulePath, const std::vector<FrameRange>& frames, const std::string& wavPath,
                  std::string* reason, const volatile std::sig_atomic_t* stop = nullptr);
