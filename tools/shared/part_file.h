// part_file.h -- the hidden file beside an output that is written first and takes the output's name when whole.
#pragma once

#include <string>

// True when the output's name is free or holds a regular file, which a finished file may take the place of; false
// with the cause (to follow the output's name) when it is a folder, a device, a FIFO, a symbolic link or anything
// else that is not a regular file: those are never replaced.
bool OutputMayBeReplaced(const std::string& output, std::string* reason);
// Makes a new empty file .NAME.XXXXXX (the X's made unique) in the folder of the output NAME and gives its path; false
// with the cause (to follow the output's name) when the output may not be replaced or its folder cannot be written.
bool ReservePartFile(const std::string& output, std::string* partPath, std::string* reason);
