// temp_folder.cpp -- makes the capture's private temporary folder on Windows: a new name from _mktemp_s, made by
// _mkdir.
#include "tools/capture/temp_folder.h"

#include <direct.h>
#include <io.h>

#include <cstring>
#include <string>

bool MakeFolderFromPattern(char* folder, size_t size)
{
    // _mktemp_s picks a name that does not exist yet; _mkdir fails rather than take over one made since
    const std::string pattern = folder;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::memcpy(folder, pattern.c_str(), pattern.size() + 1);
        if (_mktemp_s(folder, size) != 0)
            return false;
        if (_mkdir(folder) == 0)
            return true;
    }
    return false;
}
