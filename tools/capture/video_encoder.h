// video_encoder.h -- the MP4 video: frames and their sound handed to ffmpeg as they are drawn, finished under the
// video's own name.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "frame_list.h"

// Makes a hidden placeholder beside the video file that ffmpeg writes into; false with a reason when the video's
// folder cannot be written or the name is not free or a regular file.
bool ReserveVideoFile(const std::string& path, std::string* reason);
// Starts ffmpeg (found on PATH, given an argument vector) reading raw RGB frames of the given size at 60 fps and the
// listed frames' sound; false with a reason when it cannot be started or a stop was asked for meanwhile. ffmpeg
// never outlives the capture, however the capture ends.
bool StartVideoEncoder(const std::vector<FrameRange>& frames, int width, int height, std::string* reason);
// Hands one frame as it was read (ReadCapturePixels) and its sound (16-bit stereo) to ffmpeg, which is sent RGB rows;
// false with a reason when ffmpeg has stopped, or at once when a stop is asked for while ffmpeg does not take them.
bool SendVideoFrame(const unsigned char* read, size_t bytes, const unsigned char* sound, size_t soundBytes,
                    std::string* reason);
// Ends the input, waits for ffmpeg and gives the finished file the video's own name; false with a reason on failure
// or when a stop is asked for before ffmpeg has finished.
bool FinishVideoEncoder(std::string* reason);
// Stops ffmpeg at once if it runs and removes the unfinished file; harmless when there is nothing to undo.
void DiscardVideo();
