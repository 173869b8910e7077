// part_file.cpp -- makes the hidden part file beside an output with mkstemp, so no other file is ever taken over.
#include "tools/shared/part_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

bool OutputMayBeReplaced(const std::string& output, std::string* reason)
{
    std::error_code error;
    // the name itself is looked at, not what a link points to: a link is refused, never followed
    std::filesystem::file_type type = std::filesystem::symlink_status(output, error).type();
    switch (type) {
    case std::filesystem::file_type::not_found:
    case std::filesystem::file_type::regular:
        return true;
    case std::filesystem::file_type::directory:
        *reason = "it is a folder";
        return false;
    case std::filesystem::file_type::symlink:
        *reason = "it is a symbolic link, not a regular file (name the file it points to)";
        return false;
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block:
        *reason = "it is a device, not a regular file";
        return false;
    case std::filesystem::file_type::fifo:
        *reason = "it is a FIFO, not a regular file";
        return false;
    default:
        *reason = error && type == std::filesystem::file_type::none ? error.message() : "it is not a regular file";
        return false;
    }
}

bool ReservePartFile(const std::string& output, std::string* partPath, std::string* reason)
{
    if (!OutputMayBeReplaced(output, reason))
        return false;
    std::filesystem::path target(output);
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
