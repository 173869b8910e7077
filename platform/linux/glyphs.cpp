// glyphs.cpp -- a font's one-bit glyphs through fontconfig and FreeType, as GDI sizes a face and WGL's bitmap lists
// draw it.
#include "platform/linux/glyphs.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <cstdlib>

// fontconfig's configuration and font list, read once and kept: reading them takes about 5 ms, and every window the
// demo opens (each F1) asks for its font again. They are read again when FONTCONFIG_FILE names another file.
static FcConfig* FontConfig()
{
    static FcConfig* config = nullptr;
    static std::string readFrom;
    const char* named = std::getenv("FONTCONFIG_FILE");
    std::string file = named ? named : "";
    if (!config || file != readFrom) {
        if (config)
            FcConfigDestroy(config);
        config = FcInitLoadConfigAndFonts();
        readFrom = file;
    }
    return config;
}

// The font file that fontconfig gives for a request: its path, face index and whether it must be emboldened.
static bool FindFontFile(const FontRequest& font, std::string* path, int* index, bool* embolden)
{
    FcConfig* config = FontConfig();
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

// The slot's one-bit bitmap as glBitmap takes it, with its origin and advance.
static Glyph SlotGlyph(FT_GlyphSlot slot)
{
    const FT_Bitmap& bitmap = slot->bitmap;
    Glyph glyph;
    glyph.rendered = true;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    const int rowBytes = (glyph.width + 7) / 8;
    glyph.bits.resize(static_cast<size_t>(rowBytes) * static_cast<size_t>(glyph.rows));
    const int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
    for (int row = 0; row < glyph.rows; ++row) {
        const int sourceRow = bitmap.pitch < 0 ? glyph.rows - 1 - row : row;
        const unsigned char* source = bitmap.buffer + static_cast<size_t>(sourceRow) * static_cast<size_t>(pitch);
        unsigned char* target = glyph.bits.data() +
                                static_cast<size_t>(glyph.rows - 1 - row) * static_cast<size_t>(rowBytes);
        for (int byte = 0; byte < rowBytes; ++byte)
            target[byte] = source[byte];
    }
    glyph.xOrigin = static_cast<float>(-slot->bitmap_left);
    glyph.yOrigin = static_cast<float>(glyph.rows - slot->bitmap_top);
    glyph.advance = static_cast<float>((slot->advance.x + 32) >> 6);
    return glyph;
}

bool RenderGlyphs(const FontRequest& font, unsigned first, unsigned count, std::vector<Glyph>* glyphs,
                  std::string* file, std::string* problem)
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
            glyphs->assign(count, Glyph{false, 0, 0, 0, 0, 0, {}});
            for (unsigned k = 0; k < count; ++k) {
                FT_UInt glyph = FT_Get_Char_Index(face, first + k);
                if (FT_Load_Glyph(face, glyph, FT_LOAD_TARGET_MONO) != 0)
                    continue;
                if (embolden)
                    FT_GlyphSlot_Embolden(face->glyph);
                if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0)
                    continue;
                (*glyphs)[k] = SlotGlyph(face->glyph);
            }
            made = true;
            if (file)
                *file = path;
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return made;
}
