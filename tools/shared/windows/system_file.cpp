// system_file.cpp -- a tool's part files on Windows: opened again in binary mode, put on the disk by _commit.
#include "tools/shared/system_file.h"

#include <fcntl.h>
#include <io.h>

const int kRewriteFlags = O_WRONLY | O_TRUNC | O_BINARY;  // no newline is turned into two bytes

int FlushFileToDisk(int fd) { return _commit(fd); }
