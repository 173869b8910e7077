// frame_list.h -- the frame numbers a capture writes, read from a list such as "1,1001,2000-2002".
#pragma once

#include <string>
#include <vector>

// The highest frame number a list may name: file names give the number in six digits.
const int kLastFrameNumber = 999999;

// Reads a comma-separated list of frame numbers and ranges A-B (1 <= A <= B <= kLastFrameNumber) into
// ascending numbers without repeats; false with a reason when the list is empty or malformed.
bool ParseFrameList(const std::string& text, std::vector<int>* frames, std::string* reason);
