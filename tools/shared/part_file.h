// part_file.h -- the hidden file beside an output that is written first and takes the output's name when whole.
#pragma once

#include <string>

// Makes a new empty file .NAME.XXXXXX (the X's made unique) in the folder of the output NAME and gives its path; false
// with the cause (to follow the output's name) when the output is a folder or its folder cannot be written.
bool ReservePartFile(const std::string& output, std::string* partPath, std::string* reason);
