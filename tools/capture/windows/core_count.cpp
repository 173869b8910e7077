// core_count.cpp -- the machine's cores on Windows, from GetActiveProcessorCount.
#include "tools/capture/core_count.h"

#include <windows.h>

int MachineCoreCount()
{
    DWORD cores = GetActiveProcessorCount(ALL_PROCESSOR_GROUPS);
    return cores < 1 ? 1 : static_cast<int>(cores);
}
