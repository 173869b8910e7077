// font.cpp -- the bitmap-font display lists of the web's Win32 subset: the glyphs that the glyph maker rendered at
// build time, with the Linux layer's code, for the one font the demo asks for.
//
// LIMITATIONS: only the font whose glyphs were made (the caption's: its height, weight and face) and only its
// characters; any other font is refused.
#include <string>

#include "platform/gdi_fonts.h"
#include "platform/refusal.h"
#include "platform/web/gl_subset.h"
#include "platform/web/layer.h"
#include "web_glyphs.h"

// Compiles one glBitmap list per character of the glyphs made at build time, with the raster position advanced by
// the glyph's advance.
BOOL WINAPI wglUseFontBitmapsA(HDC dc, DWORD first, DWORD count, DWORD listBase)
{
    if (count == 0 || first < kGlyphFirst || first - kGlyphFirst + count > kGlyphCount)
        RefuseArgument("wglUseFontBitmapsA", "character range (only the characters whose glyphs were made)");
    if (!dc || !glState.live)
        return FALSE;
    const FontRequest& font = SelectedFont(dc);
    if (font.height != kGlyphFontHeight || font.weight != kGlyphFontWeight || font.italic ||
        font.faceName != kGlyphFontFace)
        RefuseArgument("wglUseFontBitmapsA", "font (only the one whose glyphs were made)");
    for (DWORD k = 0; k < count; ++k) {
        const WebGlyph& glyph = kGlyphs[first - kGlyphFirst + k];
        if (glyph.rendered)
            GlCompileBitmapList(listBase + k, glyph.width, glyph.rows, glyph.xOrigin, glyph.yOrigin, glyph.advance, 0,
                                kGlyphBits + glyph.bitsAt);
    }
    return TRUE;
}
