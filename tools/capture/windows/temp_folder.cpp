// temp_folder.cpp -- makes the capture's private temporary folder on Windows: a new name from _mktemp_s, made by
// _mkdir.
#include "tools/capture/temp_folder.h"

#include <direct.h>
#include <io.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

bool MakeTempFolder(const std::string& name, std::string* path, std::string* reason)
{
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) {
        *reason = "no temporary folder: " + error.message();
        return false;
    }
    std::string pattern = (base / (name + ".XXXXXX")).string();
    std::vector<char> folder(pattern.begin(), pattern.end());
    folder.push_back('\0');
    // _mktemp_s picks a name that does not exist yet; _mkdir fails rather than take over one made since
    int made = -1;
    for (int attempt = 0; made != 0 && attempt < 100; ++attempt) {
        std::memcpy(folder.data(), pattern.c_str(), pattern.size() + 1);
        if (_mktemp_s(folder.data(), folder.size()) != 0)
            break;
        made = _mkdir(folder.data());
    }
    if (made != 0) {
        *reason = "cannot make a temporary folder in " + base.string() + ": " + std::strerror(errno);
        return false;
    }
    *path = folder.data();
    return true;
}
