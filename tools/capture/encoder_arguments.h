// encoder_arguments.h -- ffmpeg's command line for the video, the same on every system.
#pragma once

#include <string>
#include <vector>

// The argument vector (the encoder's name first) that has ffmpeg read raw RGB frames of the given size at 60 fps from
// its standard input and the sound from the WAV file, and write an H.264/AAC MP4 into the output file.
std::vector<std::string> EncoderArguments(const std::string& encoder, const std::string& wavPath, int width, int height,
                                          const std::string& outputPath);
