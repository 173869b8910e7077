// video_encoder.h -- the MP4 video: frames piped to ffmpeg beside the tune's WAV file, finished under its own name.
#pragma once

#include <cstddef>
#include <string>

// Makes a hidden placeholder beside the video file that ffmpeg writes into; false with a reason when the video's
// folder cannot be written or the name is a folder.
bool ReserveVideoFile(const std::string& path, std::string* reason);
// Starts ffmpeg (found on PATH, given an argument vector) reading raw RGB frames of the given size at 60 fps on a
// pipe and the sound from the WAV file; false with a reason when it cannot be started.
bool StartVideoEncoder(const std::string& wavPath, int width, int height, std::string* reason);
// Hands one frame to ffmpeg; false with a reason when ffmpeg has stopped.
bool SendVideoFrame(const unsigned char* rgb, size_t bytes, std::string* reason);
// Ends the input, waits for ffmpeg and gives the finished file the video's own name; false with a reason on failure.
bool FinishVideoEncoder(std::string* reason);
// Stops ffmpeg if it runs and removes the unfinished file; harmless when there is nothing to undo.
void DiscardVideo();
