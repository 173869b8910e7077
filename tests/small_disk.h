// small_disk.h -- a tiny disk for tests of what a program does when the disk fills up: a tmpfs of a few KiB mounted
// on a private folder (it needs root; the test skips itself with a line saying so otherwise).
#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

// Mounts a tmpfs of the given size ("64k") on a new folder /tmp/vz-NAME-full.XXXXXX and puts the folder in *folder;
// false with the reason when it cannot be had (not root, no mount rights).
inline bool MountSmallDisk(const std::string& name, const char* size, std::filesystem::path* folder, std::string* why)
{
    if (geteuid() != 0) {
        *why = "a full disk is made with a small tmpfs mount, which needs root";
        return false;
    }
    std::string pattern = "/tmp/vz-" + name + "-full.XXXXXX";
    if (!mkdtemp(pattern.data())) {
        *why = std::string("no folder for the mount: ") + std::strerror(errno);
        return false;
    }
    std::string options = std::string("size=") + size;
    if (mount("tmpfs", pattern.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        *why = std::string("a tmpfs cannot be mounted here: ") + std::strerror(errno);
        rmdir(pattern.c_str());
        return false;
    }
    *folder = pattern;
    return true;
}

// Unmounts the small disk and removes its folder.
inline void UnmountSmallDisk(const std::filesystem::path& folder)
{
    umount2(folder.c_str(), MNT_DETACH);
    rmdir(folder.c_str());
}

// Every name under a folder, hidden ones included, relative to it and sorted: what a run left behind.
inline std::vector<std::string> EverythingUnder(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code ignored;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
        names.push_back(std::filesystem::relative(it->path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}
