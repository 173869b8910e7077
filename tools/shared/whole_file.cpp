// whole_file.cpp -- writes a tool's file under a hidden name, flushes it and renames it over its own name when whole.
#include "tools/shared/whole_file.h"

#include "tools/shared/part_file.h"

#include "tools/shared/system_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

static const size_t kLargestWrite = size_t(1) << 30;  // one write call at most, within what every system takes

bool CommitFileBeside(const std::string& temporary, const std::string& path, std::string* reason)
{
    int fd = open(temporary.c_str(), O_RDWR);
    bool flushed = fd >= 0 && FlushFileToDisk(fd) == 0;
    int flushError = errno;
    if (fd >= 0 && close(fd) != 0 && flushed) {
        flushed = false;
        flushError = errno;
    }
    std::error_code error;
    if (flushed) {
        // mkstemp made the file for its owner alone; a finished file gets the mode any new file would get
        mode_t mask = umask(0);
        umask(mask);
        std::filesystem::permissions(temporary, static_cast<std::filesystem::perms>(0666 & ~mask), error);
        // what took the name while the file was written is looked at again: only a regular file is replaced
        if (!error && !OutputMayBeReplaced(path, reason)) {
            std::remove(temporary.c_str());
            return false;
        }
        if (!error)
            std::filesystem::rename(temporary, path, error);
    }
    if (flushed && !error)
        return true;
    *reason = flushed ? error.message() : std::strerror(flushError);
    std::remove(temporary.c_str());
    return false;
}

bool WritePartFile(const std::string& path, const void* bytes, size_t size, std::string* temporary, std::string* reason)
{
    if (!ReservePartFile(path, temporary, reason))
        return false;
    int fd = open(temporary->c_str(), kRewriteFlags);
    if (fd < 0) {
        *reason = std::strerror(errno);
        std::remove(temporary->c_str());
        return false;
    }
    const char* at = static_cast<const char*>(bytes);
    size_t left = size;
    int writeError = 0;
    while (left > 0) {
        auto wrote = write(fd, at, static_cast<unsigned>(left < kLargestWrite ? left : kLargestWrite));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            writeError = wrote < 0 ? errno : EIO;
            break;
        }
        at += wrote;
        left -= static_cast<size_t>(wrote);
    }
    if (close(fd) != 0 && writeError == 0)
        writeError = errno;
    if (writeError != 0) {
        *reason = std::strerror(writeError);
        std::remove(temporary->c_str());
        return false;
    }
    return true;
}

bool WriteWholeFile(const std::string& path, const void* bytes, size_t size, std::string* reason)
{
    std::string temporary;
    return WritePartFile(path, bytes, size, &temporary, reason) && CommitFileBeside(temporary, path, reason);
}
