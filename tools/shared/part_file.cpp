// part_file.cpp -- makes the hidden part file beside an output with mkstemp, so no other file is ever taken over.
#include "tools/shared/part_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

bool ReservePartFile(const std::string& output, std::string* partPath, std::string* reason)
{
    std::filesystem::path target(output);
    std::error_code error;
    if (std::filesystem::is_directory(target, error)) {
        *reason = "it is a folder";
        return false;
    }
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) {
        *reason = std::strerror(errno);
        return false;
    }
    close(fd);
    *partPath = name.data();
    return true;
}
