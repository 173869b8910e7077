// open_file.cpp -- opening the demo's data files without waiting on them: POSIX on Linux, the C runtime on Windows.
#include "platform/open_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

// Opens the path first, then checks the type on the open handle, so type and size describe the
// very file returned, which the caller must close.
FILE* OpenRegularFile(const char* fileName, long long* size)
{
#ifdef _WIN32
    FILE* file = fopen(fileName, "rb");
    struct _stat64 info;
    if (file && (_fstat64(_fileno(file), &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG)) {
        fclose(file);
        file = nullptr;
    }
#else
    // Without O_NONBLOCK, a FIFO with no writer would block here, before fstat could turn it down.
    int fd = open(fileName, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    struct stat info;
    FILE* file = nullptr;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        file = fdopen(fd, "rb");
    // A successful fdopen takes over fd, so it is closed here only without a stream.
    if (!file)
        close(fd);
#endif
    if (file && size)
        *size = static_cast<long long>(info.st_size);
    return file;
}

bool FileOpens(const char* fileName)
{
#ifdef _WIN32
    FILE* probe = fopen(fileName, "r");
    if (probe)
        fclose(probe);
    return probe != nullptr;
#else
    // A directory also opens read-only, giving true where OpenRegularFile returns null.
    int fd = open(fileName, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0)
        close(fd);
    return fd >= 0;
#endif
}
