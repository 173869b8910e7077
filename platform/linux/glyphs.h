// glyphs.h -- a font's one-bit glyphs rendered through fontconfig and FreeType, for the bitmap-font lists: drawn by
// the Linux layer at once, and written by the glyph maker into the web build.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi_fonts.h"

// One character as glBitmap draws it: rows bottom first, most significant bit leftmost, each row whole bytes.
struct Glyph {
    bool rendered;  // FreeType rendered it; a character that does not render gets no list
    int width, rows;
    float xOrigin, yOrigin;  // the glyph's origin measured from the bitmap's lower left corner
    float advance;           // how far the raster position moves on, in pixels
    std::vector<unsigned char> bits;
};

// Renders characters first to first + count - 1 of the face that fontconfig gives for the request; false with the
// problem ("fontconfig found no font at all", "the font file F could not be read") when the face cannot be found,
// loaded or sized. A character that does not render is left empty. `file` gets the face's file.
bool RenderGlyphs(const FontRequest& font, unsigned first, unsigned count, std::vector<Glyph>* glyphs,
                  std::string* file, std::string* problem);
