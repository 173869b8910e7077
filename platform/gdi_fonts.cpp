// gdi_fonts.cpp -- GDI fonts of the Win32 subset on Linux and the web: CreateFontA keeps the request, SelectObject
// and DeleteObject keep track of which device context holds which font.
//
// LIMITATIONS: fonts are requests kept until wglUseFontBitmapsA renders them; no width, escapement, orientation,
// underline or strike-out; only the character set, precisions, quality and pitch that the demo passes, of which
// ANTIALIASED_QUALITY is ignored (glyphs are always one-bit, as WGL's bitmap lists are); a device context starts
// with no font, and lists made for it then use the default face at 16 pixels.
#include "platform/gdi_fonts.h"

#include <map>
#include <set>

#include "platform/refusal.h"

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

const FontRequest& SelectedFont(HDC dc)
{
    auto entry = gdi.selected.find(dc);
    return entry == gdi.selected.end() ? kDefaultFont : *entry->second;
}
