// fixture_module.h -- a tiny 4-channel ProTracker module that the tests play, built in memory.
#pragma once

#include <string>
#include <vector>

// A minimal module: one looping square-wave sample, one 64-row pattern at speed 2 (2.56 s), notes on two channels.
std::vector<unsigned char> MakeTinyModule();
// Writes that module to a file; false when it cannot be written.
bool WriteTinyModule(const std::string& path);
