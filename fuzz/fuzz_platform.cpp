// fuzz_platform.cpp -- the two window calls the BMP reader makes, for the fuzz target: boxes are checked, not shown.
#include <cstdlib>
#include <cstring>

#include "platform/win32.h"

// Accepts only the reader's own boxes: caption "Error", one OK button, one of its texts.
int WINAPI MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type)
{
    static const char* const kTexts[] = {"Out of memory.", "Unknown DIB file format.", "Image file conversion error."};
    bool known = strncmp(text, "Failed to open DIB file ", 24) == 0;
    for (const char* expected : kTexts)
        known = known || strcmp(text, expected) == 0;
    if (!known || strcmp(caption, "Error") != 0 || type != MB_OK)
        abort();
    return IDOK;
}

// No window has the focus here.
HWND WINAPI GetFocus(void) { return nullptr; }
