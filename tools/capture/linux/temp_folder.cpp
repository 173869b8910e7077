// temp_folder.cpp -- makes the capture's private temporary folder with mkdtemp, which only the user may enter.
#include "tools/capture/temp_folder.h"

#include <cstdlib>

bool MakeFolderFromPattern(char* folder, size_t) { return mkdtemp(folder) != nullptr; }
