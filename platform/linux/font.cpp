// font.cpp -- GDI fonts and the bitmap-font display lists of the Win32 subset, over fontconfig and FreeType.
//
// LIMITATIONS: fonts are requests kept until wglUseFontBitmapsA renders them; no width, escapement, orientation,
// underline or strike-out; only the character set, precisions, quality and pitch that the demo passes, of which
// ANTIALIASED_QUALITY is ignored (glyphs are always one-bit, as WGL's bitmap lists are); character codes 0 to 127
// only; fontconfig is asked for a scalable face (OUT_TT_PRECIS); a device context starts with no font, and lists made
// for it then use the default face at 16 pixels; each list starts with an empty primitive so that Mesa textures its
// glyph at the raster position's texture coordinate.
#include <GL/gl.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/linux/layer.h"

// What CreateFontA was asked for.
struct FontRequest {
    int height;            // negative: character height in pixels; positive: cell height in pixels
    int weight;            // FW_* weight, 1 to 1000
    bool italic;           // an italic face is wanted
    std::string faceName;  // the family asked for; empty for the default face
};

// The face that a device context without a font of its own draws with.
static const FontRequest kDefaultFont = {-16, FW_BOLD, false, ""};

static struct {
    std::set<FontRequest*> fonts;          // fonts made and not yet deleted
    std::map<HDC, FontRequest*> selected;  // the font selected into each device context that has one
} gdi;

// Keeps the request (height, weight, italic, face name); no font file is opened until the lists are made. Of the
// rest, only the values the demo passes are taken.
HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                         DWORD quality, DWORD pitchAndFamily, LPCSTR faceName)
{
    if (height == 0)
        RefuseArgument("CreateFontA", "default height");
    if (width != 0 || escapement != 0 || orientation != 0)
        RefuseArgument("CreateFontA", "width, escapement or orientation");
    if (underline || strikeOut)
        RefuseArgument("CreateFontA", "underline or strike-out");
    if (weight < 0 || weight > 1000)
        RefuseArgument("CreateFontA", "weight");
    if (charSet != ANSI_CHARSET)
        RefuseArgument("CreateFontA", "character set (only ANSI_CHARSET)");
    if (outPrecision != OUT_TT_PRECIS)
        RefuseArgument("CreateFontA", "output precision (only OUT_TT_PRECIS)");
    if (clipPrecision != CLIP_DEFAULT_PRECIS)
        RefuseArgument("CreateFontA", "clipping precision");
    if (quality != ANTIALIASED_QUALITY)
        RefuseArgument("CreateFontA", "quality (only ANTIALIASED_QUALITY)");
    if (pitchAndFamily != (FF_DONTCARE | DEFAULT_PITCH))
        RefuseArgument("CreateFontA", "pitch or family (only FF_DONTCARE | DEFAULT_PITCH)");

    FontRequest* font = new FontRequest{height, weight == FW_DONTCARE ? FW_NORMAL : weight, italic != 0,
                                        faceName ? faceName : ""};
    gdi.fonts.insert(font);
    return reinterpret_cast<HFONT>(font);
}

// Selects a font into a device context and gives back the one it held; no other kind of object exists here.
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object)
{
    if (!dc)
        return nullptr;
    FontRequest* font = reinterpret_cast<FontRequest*>(object);
    if (font && !gdi.fonts.count(font))
        return nullptr;
    auto entry = gdi.selected.find(dc);
    FontRequest* previous = entry == gdi.selected.end() ? nullptr : entry->second;
    if (font)
        gdi.selected[dc] = font;
    else if (entry != gdi.selected.end())
        gdi.selected.erase(entry);
    return reinterpret_cast<HGDIOBJ>(previous);
}

// Deletes a font that no device context holds any longer.
BOOL WINAPI DeleteObject(HGDIOBJ object)
{
    FontRequest* font = reinterpret_cast<FontRequest*>(object);
    if (!font || !gdi.fonts.count(font))
        return FALSE;
    for (const auto& entry : gdi.selected)
        if (entry.second == font)
            return FALSE;
    gdi.fonts.erase(font);
    delete font;
    return TRUE;
}

// The font file that fontconfig gives for a request: its path, face index and whether it must be emboldened.
static bool FindFontFile(const FontRequest& font, std::string* path, int* index, bool* embolden)
{
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return false;
    FcPattern* pattern = FcPatternCreate();
    if (!font.faceName.empty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.faceName.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(font.weight));
    FcPatternAddInteger(pattern, FC_SLANT, font.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    bool found = false;
    if (match) {
        FcChar8* file = nullptr;
        FcBool bold = FcFalse;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            *path = reinterpret_cast<const char*>(file);
            if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch)
                *index = 0;
            *embolden = FcPatternGetBool(match, FC_EMBOLDEN, 0, &bold) == FcResultMatch && bold;
            found = true;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return found;
}

// Sizes the face as GDI does: a negative height is the em height, a positive one the ascent plus descent.
static bool SizeFace(FT_Face face, int height)
{
    if (height < 0)
        return FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(-height)) == 0;
    FT_Size_RequestRec request = {};
    request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
    request.height = static_cast<FT_Long>(height) * 64;
    return FT_Request_Size(face, &request) == 0;
}

// Compiles one list that draws the slot's one-bit glyph with its origin at the raster position and advances it.
static void CompileGlyphList(GLuint list, FT_GlyphSlot slot)
{
    const FT_Bitmap& bitmap = slot->bitmap;
    const int width = static_cast<int>(bitmap.width);
    const int rows = static_cast<int>(bitmap.rows);
    const int rowBytes = (width + 7) / 8;
    std::vector<GLubyte> bits(static_cast<size_t>(rowBytes) * static_cast<size_t>(rows));
    const int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
    for (int row = 0; row < rows; ++row) {
        const int sourceRow = bitmap.pitch < 0 ? rows - 1 - row : row;
        const unsigned char* source = bitmap.buffer + static_cast<size_t>(sourceRow) * static_cast<size_t>(pitch);
        GLubyte* target = bits.data() + static_cast<size_t>(rows - 1 - row) * static_cast<size_t>(rowBytes);
        for (int byte = 0; byte < rowBytes; ++byte)
            target[byte] = source[byte];
    }
    const GLfloat advance = static_cast<GLfloat>((slot->advance.x + 32) >> 6);
    glNewList(list, GL_COMPILE);
    // An empty primitive first, which draws nothing: after a draw with per-vertex texture coordinates Mesa would
    // otherwise texture the glyph with coordinates running across its bitmap, not the raster position's.
    glBegin(GL_POINTS);
    glEnd();
    glBitmap(width, rows, static_cast<GLfloat>(-slot->bitmap_left), static_cast<GLfloat>(rows - slot->bitmap_top),
             advance, 0.0f, bits.empty() ? nullptr : bits.data());
    glEndList();
}

// Renders each character of the font into its list; false with the problem when no face is found or it cannot be
// loaded or sized.
static bool CompileFontLists(const FontRequest& font, DWORD first, DWORD count, DWORD listBase, std::string* problem)
{
    std::string path;
    int index = 0;
    bool embolden = false;
    if (!FindFontFile(font, &path, &index, &embolden)) {
        *problem = "fontconfig found no font at all";
        return false;
    }
    *problem = "the font file " + path + " could not be read";
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    FT_Face face = nullptr;
    bool made = false;
    if (FT_New_Face(library, path.c_str(), index, &face) == 0) {
        if (SizeFace(face, font.height)) {
            glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
            glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
            glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            for (DWORD k = 0; k < count; ++k) {
                FT_UInt glyph = FT_Get_Char_Index(face, first + k);
                if (FT_Load_Glyph(face, glyph, FT_LOAD_TARGET_MONO) != 0)
                    continue;
                if (embolden)
                    FT_GlyphSlot_Embolden(face->glyph);
                if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0)
                    continue;
                CompileGlyphList(listBase + k, face->glyph);
            }
            glPopClientAttrib();
            made = true;
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return made;
}

// Finds the selected font's face through fontconfig and compiles one glBitmap list per character, rendered by
// FreeType at the requested height in one-bit form, with the raster position advanced by the glyph's advance.
BOOL WINAPI wglUseFontBitmapsA(HDC dc, DWORD first, DWORD count, DWORD listBase)
{
    if (count == 0 || first > 127 || count > 128 - first)
        RefuseArgument("wglUseFontBitmapsA", "character range");
    if (!dc || !SDL_GL_GetCurrentContext())
        return FALSE;
    auto entry = gdi.selected.find(dc);
    const FontRequest& font = entry == gdi.selected.end() ? kDefaultFont : *entry->second;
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
