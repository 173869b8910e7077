// capture_context.h -- the never-shown window and OpenGL context that the capture draws the scene in.
#pragma once

#include <string>

// Makes a hidden window of the given client size with the demo's pixel format, alpha added, and makes its context
// current (on Linux through SDL's offscreen driver when there is no display), so that the scene draws there and makes
// its caption's font on the window's device context; false with a reason, everything undone.
bool OpenCaptureContext(int width, int height, std::string* reason);
// Deletes the scene's font lists and releases the context, device context, window and class; harmless when closed.
void CloseCaptureContext();
// Reads the picture drawn so far into the back buffer as the driver keeps it, a plain copy: ReadFrameBytes of
// frame_pixels.h, bottom row first, each pixel blue, green, red and alpha.
void ReadCapturePixels(int width, int height, unsigned char* read);
// Reads the picture drawn so far into the back buffer as rows of RGB bytes, top row first.
void ReadCaptureFrame(int width, int height, unsigned char* rgb);
