// core_count.cpp -- the machine's online cores on Linux, from sysconf.
#include "tools/capture/core_count.h"

#include <unistd.h>

int MachineCoreCount()
{
    long cores = sysconf(_SC_NPROCESSORS_ONLN);
    return cores < 1 ? 1 : static_cast<int>(cores);
}
