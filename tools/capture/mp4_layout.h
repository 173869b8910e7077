// mp4_layout.h -- tells a finished MP4 file from one cut short: its top-level boxes must fill the file exactly and
// hold both the media data and its index.
#pragma once

#include <string>

// True when the file's top-level boxes follow one another to its very end and include "moov" (the index that the
// muxer writes last) and "mdat" (the media); false with what is wrong otherwise.
bool Mp4IsComplete(const std::string& path, std::string* problem);
