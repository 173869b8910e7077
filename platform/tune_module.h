// tune_module.h -- the tune as both music back ends make it: checks of the file's bytes and the load flags' meanings.
#pragma once

#include <libopenmpt/libopenmpt.h>

#include <vector>

#include "platform/bassmod.h"

// Makes the module from the whole file's bytes with our meanings of the load flags; null for a file that is not a
// module or a module cut short (libopenmpt would play its missing patterns and samples silent).
openmpt_module* CreateTuneModule(const std::vector<char>& data, DWORD flags);
