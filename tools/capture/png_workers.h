// png_workers.h -- the capture's PNG files encoded on worker threads while the next frames are drawn, each file
// written whole and put in place in the frames' order, with a bounded number of frames in hand.
#pragma once

#include <string>

// The number of encoding threads: VORNAZAVA_CAPTURE_THREADS when it is a number from 1 up, else the machine's cores.
// One thread is the plain path: each frame encoded and written before the next is drawn.
int PngThreadCount();
// Starts that many encoding threads (none for one).
void StartPngWorkers(int threads);
// Hands over one frame of RGB rows (copied) to be written as the PNG file at path; waits while as many frames as
// the workers can hold are in hand. False once a frame has failed, with that file's path and the reason; no file of a
// later frame is put in place then.
bool QueuePngFrame(const std::string& path, int width, int height, const unsigned char* rgb, std::string* failedPath,
                   std::string* reason);
// Waits until every frame handed over is written; false as QueuePngFrame.
bool FinishPngFrames(std::string* failedPath, std::string* reason);
// Drops the frames not yet begun, lets those being encoded end (each file whole, in order) and ends the threads.
void StopPngWorkers();
// How many PNG files are in place.
long long PngFramesWritten();
