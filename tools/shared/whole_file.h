// whole_file.h -- files the tools write appear whole or not at all: written under a hidden name beside their own,
// flushed to the disk and only then renamed into place.
#pragma once

#include <cstddef>
#include <string>

// Each call that fails gives the reason in the system's words ("No space left on device"), for the caller to say
// which file it was.

// Flushes the finished part file (made by ReservePartFile) to the disk, gives it the mode a new file gets and renames
// it to path, unless path has become something other than a regular file since; false
// with the system's reason otherwise, and then the temporary is removed and path is left as it was.
bool CommitFileBeside(const std::string& temporary, const std::string& path, std::string* reason);
// Writes the bytes as the file at path through a temporary beside it; false with the system's reason (no space left,
// no such folder, ...), leaving neither a part of the file nor the temporary.
bool WriteWholeFile(const std::string& path, const void* bytes, size_t size, std::string* reason);
