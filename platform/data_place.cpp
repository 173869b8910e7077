// data_place.cpp -- names a data file by its full path for the lines on standard error, through GetFullPathNameA.
#include "platform/data_place.h"

#include "platform/win32.h"

const char kWorkingFolderGone[] = "the working folder is gone";

bool PlaceDataFile(const char* fileName, std::string* where)
{
    char path[4096];
    DWORD length = GetFullPathNameA(fileName, sizeof path, path, nullptr);
    *where = length > 0 && length < sizeof path ? path : fileName;
    // a name too long for the buffer still has a working folder; only a folder that cannot be named at all is gone
    return length > 0;
}
