// system_file.cpp -- a tool's part files on Linux: opened again closed to the programs it starts, put on the disk by
// fsync.
#include "tools/shared/system_file.h"

#include <fcntl.h>
#include <unistd.h>

const int kRewriteFlags = O_WRONLY | O_TRUNC | O_CLOEXEC;  // ffmpeg, started meanwhile, never holds it

int FlushFileToDisk(int fd) { return fsync(fd); }
