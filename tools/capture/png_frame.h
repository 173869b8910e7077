// png_frame.h -- one captured frame as a PNG file named after its frame number.
#pragma once

#include <string>
#include <vector>

// The file name of a frame: frame-NNNNNN.png with the number in six digits.
std::string FramePngName(int frame);
// Encodes rows of RGB bytes (top row first) as the bytes of a PNG file; false with a reason when it cannot.
bool EncodePngFrame(int width, int height, const unsigned char* rgb, std::vector<unsigned char>* encoded,
                    std::string* reason);
// Writes rows of RGB bytes (top row first) as a PNG file, whole or not at all; false with the reason in the system's
// words when it cannot be written.
bool WritePngFrame(const std::string& path, int width, int height, const unsigned char* rgb, std::string* reason);
