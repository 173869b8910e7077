// music_settings.h -- how the demo's tune is played: the output rate and libopenmpt's settings for the load flags.
#pragma once

const int kMusicRate = 44100;  // output frequency, frames per second
// frames the device asks for at a time: 186 ms, an eighth of the wake-ups of 1024 (the tune has no latency needs)
const int kMusicBufferFrames = 8192;
const long long kLargestTune = 64LL * 1024 * 1024;  // tune files above this size are refused
const int kSoftStereoSeparation = 65;               // stereo separation (percent) of MUSIC_FLAG_SOFT_STEREO
const int kSmoothFilterTaps = 8;                    // windowed sinc interpolation of MUSIC_FLAG_SMOOTH
const int kRampStrength = -1;                       // libopenmpt's default volume ramping, for MUSIC_FLAG_RAMP
