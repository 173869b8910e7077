// frame_list.h -- the frame numbers a capture writes, read from a list such as "1,1001,2000-2002" and kept as ranges.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The highest frame number a list may name: file names give the number in six digits.
const int kLastFrameNumber = 999999;

// The frames first to last, both included.
struct FrameRange {
    int first;
    int last;
};

inline bool operator==(const FrameRange& a, const FrameRange& b) { return a.first == b.first && a.last == b.last; }

// Reads a comma-separated list of frame numbers and ranges A-B (1 <= A <= B <= kLastFrameNumber) into ascending
// ranges that neither overlap nor touch ("9,3-4,1" gives 1, 3-4, 9; "3-6,7,5-8" gives 3-8), so that what it holds
// grows with the number of items, never with their lengths; false with a reason when the list is empty or malformed.
bool ParseFrameList(const std::string& text, std::vector<FrameRange>* frames, std::string* reason);
// How many frames the ranges hold.
long long CountFrames(const std::vector<FrameRange>& frames);
// For a walk through frames 1, 2, 3, ... in order: true when the frame is listed. *cursor starts at 0 and follows the
// ranges as the walk goes on.
bool FrameListed(const std::vector<FrameRange>& frames, size_t* cursor, int frame);
