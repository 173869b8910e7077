// options.h -- the capture's command line: which frames to draw and where the PNG files and the video go.
#pragma once

#include <string>
#include <vector>

#include "frame_list.h"

// What one run of the capture is asked to do.
struct CaptureOptions {
    std::vector<FrameRange> frames;  // frames to write, ascending ranges; every frame up to the last is drawn
    std::string pngFolder;           // folder for frame-NNNNNN.png files, empty for none
    std::string videoFile;           // MP4 file to write, empty for none
    std::string dataFolder;          // folder holding XMAS2.MOD and texture/, empty for the default
    bool help = false;               // --help was given: print the usage and do nothing else
    bool version = false;            // --version was given: print the version and do nothing else
};

// Reads the command line; false with a reason when an option is unknown, lacks its value, repeats or is malformed,
// or when neither --png nor --video is given (--help and --version need nothing else).
bool ParseCaptureOptions(int argc, char** argv, CaptureOptions* options, std::string* reason);
// The usage text that --help prints.
const char* CaptureUsage();
