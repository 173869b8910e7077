// gdi_fonts.h -- the GDI fonts of the Win32 subset (Linux and the web): requests kept until their lists are made.
#pragma once

#include <string>

#include "platform/win32.h"

// What CreateFontA was asked for.
struct FontRequest {
    int height;            // negative: character height in pixels; positive: cell height in pixels
    int weight;            // FW_* weight, 1 to 1000
    bool italic;           // an italic face is wanted
    std::string faceName;  // the family asked for; empty for the default face
};

// The font selected into a device context, or the default face (16 pixels, bold) for one that has none.
const FontRequest& SelectedFont(HDC dc);
