// system_file.h -- what writing a tool's file whole asks of each system: how a part file is opened again to be
// filled, and how its bytes are put on the disk.
#pragma once

// The flags that open a part file again to fill it from its start.
extern const int kRewriteFlags;
// Puts what was written to fd on the disk; 0 when it is there, -1 with errno set when not.
int FlushFileToDisk(int fd);
