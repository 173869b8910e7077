// temp_folder.cpp -- the capture's private temporary folder on Windows, for the tune's WAV file: a new name from
// _mktemp_s in the user's TEMP, made by _mkdir.
#include "tools/capture/windows/temp_folder.h"

#include <direct.h>
#include <io.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

// Makes a new folder from the path in `folder` (`size` bytes, the terminator included), whose last six characters
// are X's, turning them into a name that did not exist; false, with errno set, when none could be made.
static bool MakeFolderFromPattern(char* folder, size_t size)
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
    if (!MakeFolderFromPattern(folder.data(), folder.size())) {
        *reason = "cannot make a temporary folder in " + base.string() + ": " + std::strerror(errno);
        return false;
    }
    *path = folder.data();
    return true;
}
