// png_frame.h -- one captured frame as a PNG file named after its frame number.
#pragma once

#include <string>

// The file name of a frame: frame-NNNNNN.png with the number in six digits.
std::string FramePngName(int frame);
// Writes rows of RGB bytes (top row first) as a PNG file; false with a reason when it cannot be written whole.
bool WritePngFrame(const std::string& path, int width, int height, const unsigned char* rgb, std::string* reason);
