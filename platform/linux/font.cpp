// font.cpp -- the bitmap-font display lists of the Win32 subset: the selected font's glyphs, rendered by FreeType,
// compiled into one glBitmap list per character.
//
// LIMITATIONS: character codes 0 to 127 only; fontconfig is asked for a scalable face (OUT_TT_PRECIS); each list
// starts with an empty primitive so that Mesa textures its glyph at the raster position's texture coordinate.
#include <GL/gl.h>

#include <cstdio>
#include <string>

#include "platform/linux/glyphs.h"
#include "platform/linux/layer.h"

// Compiles one list that draws the glyph with its origin at the raster position and advances it.
static void CompileGlyphList(GLuint list, const Glyph& glyph)
{
    glNewList(list, GL_COMPILE);
    // An empty primitive first, which draws nothing: after a draw with per-vertex texture coordinates Mesa would
    // otherwise texture the glyph with coordinates running across its bitmap, not the raster position's.
    glBegin(GL_POINTS);
    glEnd();
    glBitmap(glyph.width, glyph.rows, glyph.xOrigin, glyph.yOrigin, glyph.advance, 0.0f,
             glyph.bits.empty() ? nullptr : glyph.bits.data());
    glEndList();
}

// Renders each character of the font into its list; false with the problem when no face is found or it cannot be
// loaded or sized.
static bool CompileFontLists(const FontRequest& font, DWORD first, DWORD count, DWORD listBase, std::string* problem)
{
    std::vector<Glyph> glyphs;
    if (!RenderGlyphs(font, first, count, &glyphs, nullptr, problem))
        return false;
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (DWORD k = 0; k < count; ++k)
        if (glyphs[k].rendered)
            CompileGlyphList(listBase + k, glyphs[k]);
    glPopClientAttrib();
    return true;
}

// Finds the selected font's face through fontconfig and compiles one glBitmap list per character, rendered by
// FreeType at the requested height in one-bit form, with the raster position advanced by the glyph's advance.
BOOL WINAPI wglUseFontBitmapsA(HDC dc, DWORD first, DWORD count, DWORD listBase)
{
    if (count == 0 || first > 127 || count > 128 - first)
        RefuseArgument("wglUseFontBitmapsA", "character range");
    if (!dc || !SDL_GL_GetCurrentContext())
        return FALSE;
    const FontRequest& font = SelectedFont(dc);
    std::string problem;
    if (CompileFontLists(font, first, count, listBase, &problem))
        return TRUE;
    // text drawn with the lists shows nothing: said once, however often the lists are asked for again
    static bool told = false;
    if (!told) {
        told = true;
        std::fprintf(stderr, "vornazava: no text can be drawn with the font \"%s\" (%s)\n",
                     font.faceName.empty() ? "(the default)" : font.faceName.c_str(), problem.c_str());
        std::fflush(stderr);
    }
    return FALSE;
}
