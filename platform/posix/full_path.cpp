// full_path.cpp -- file names of the Win32 subset: a name relative to the working directory made absolute.
//
// LIMITATIONS: "." and ".." inside the name are kept as they are; the working directory is taken as the system
// gives it (symbolic links resolved).
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/win32.h"

// Puts the working directory before a relative name; the length written, or the size needed when it does not fit.
DWORD WINAPI GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart)
{
    if (!fileName || !*fileName || (bufferLength && !buffer))
        return 0;
    std::string full;
    if (fileName[0] == '/')
        full = fileName;
    else {
        std::string folder(4096, '\0');
        if (!getcwd(&folder[0], folder.size()))
            return 0;
        folder.resize(std::strlen(folder.c_str()));
        full = folder + (folder.size() > 1 ? "/" : "") + fileName;
    }
    // too small a buffer: the size it needs, its terminating zero included
    if (full.size() + 1 > bufferLength)
        return static_cast<DWORD>(full.size() + 1);
    std::memcpy(buffer, full.c_str(), full.size() + 1);
    if (filePart) {
        char* slash = std::strrchr(buffer, '/');
        *filePart = slash && slash[1] ? slash + 1 : nullptr;
    }
    return static_cast<DWORD>(full.size());
}
