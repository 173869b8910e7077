// music_shared.h -- what both music back ends share: the version, the argument checks, and the tune as they make it
// from its file (checks of the file's bytes and the load flags' meanings).
#pragma once

#include <libopenmpt/libopenmpt.h>

#include <functional>
#include <vector>

#include "platform/bassmod.h"

// Makes the module from the whole file's bytes with our meanings of the load flags; null for a file that is not a
// module or a module cut short (libopenmpt would play its missing patterns and samples silent).
openmpt_module* CreateTuneModule(const std::vector<char>& data, DWORD flags);

// Reads an open tune file of this size through read (the bytes it got, 0 at the file's end, negative on an error);
// false for an empty file, one above kLargestTune, a read error, or a file that grows while it is read.
bool ReadTuneBytes(long long size, const std::function<long long(char*, size_t)>& read, std::vector<char>* data);

// Refuses the arguments of BASSMOD_Init that the program never passes; false when the call is made to fail.
bool MusicInitAccepted(int device, DWORD frequency, DWORD flags);
// Refuses the arguments of BASSMOD_MusicLoad that the program never passes (a tune in memory, an offset or length,
// load flags without a meaning of ours); false when the call is made to fail.
bool MusicLoadAccepted(BOOL memory, DWORD offset, DWORD length, DWORD flags);
// Reads the named tune, a regular file opened without waiting, and makes its module; null when the file cannot be
// read or holds no whole module.
openmpt_module* LoadTuneModule(const char* name, DWORD flags);
