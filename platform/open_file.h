// open_file.h -- opening the demo's data files without waiting on them, by one rule on both systems: regular files
// only.
#pragma once

#include <cstdio>

// Opens a file for binary reading without waiting on it; null unless it is a regular file, so that a FIFO, a device
// or a folder is refused at once instead of blocking the load. When size is given it gets the file's size in bytes.
FILE* OpenRegularFile(const char* fileName, long long* size = nullptr);
// True when the file is there and can be opened for reading; never waits on a FIFO or a device.
bool FileOpens(const char* fileName);
