// encoder_arguments.h -- ffmpeg's command line for the video, the same on every system.
#pragma once

#include <string>
#include <vector>

// The words that name the sound's input: 16-bit stereo at the tune's rate, raw on an inherited pipe of ffmpeg's
// ("pipe:3"), or a WAV file ("file:...").
std::vector<std::string> RawSoundInput(const std::string& pipeName);
std::vector<std::string> WavSoundInput(const std::string& wavPath);
// The argument vector (the encoder's name first) that has ffmpeg read raw RGB frames of the given size at 60 fps from
// its standard input and the sound from the given input, and write an H.264/AAC MP4 into the output file.
std::vector<std::string> EncoderArguments(const std::string& encoder, const std::vector<std::string>& soundInput,
                                          int width, int height, const std::string& outputPath);
