// open_file.cpp -- opening the demo's data files through the C runtime on Windows: regular files only.
#include "platform/open_file.h"

#include <sys/stat.h>

FILE* OpenRegularFile(const char* fileName, long long* size)
{
    FILE* file = fopen(fileName, "rb");
    struct _stat64 info;
    if (file && (_fstat64(_fileno(file), &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG)) {
        fclose(file);
        file = nullptr;
    }
    if (file && size)
        *size = static_cast<long long>(info.st_size);
    return file;
}

bool FileOpens(const char* fileName)
{
    FILE* probe = fopen(fileName, "r");
    if (probe)
        fclose(probe);
    return probe != nullptr;
}
