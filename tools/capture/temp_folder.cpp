// temp_folder.cpp -- the capture's private temporary folder: its name in the system's temporary folder, made by the
// system's own call (linux/ and windows/ temp_folder.cpp).
#include "tools/capture/temp_folder.h"

#include <cerrno>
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
    if (!MakeFolderFromPattern(folder.data(), folder.size())) {
        *reason = "cannot make a temporary folder in " + base.string() + ": " + std::strerror(errno);
        return false;
    }
    *path = folder.data();
    return true;
}
