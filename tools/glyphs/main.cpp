// main.cpp -- the glyph maker: renders the caption's font with the Linux layer's glyph code into a C++ header that
// the web build draws the caption's lists from, so that the page needs no font library.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/linux/glyphs.h"
#include "tools/shared/whole_file.h"

// How the tool is called.
static const char kUsage[] = "usage: vornazava-glyphs HEIGHT WEIGHT FACE FIRST COUNT FILE\n"
                             "         writes the glyphs of characters FIRST to FIRST+COUNT-1 of the face that\n"
                             "         fontconfig gives for FACE at WEIGHT (100 to 900), at CreateFontA's HEIGHT,\n"
                             "         as a C++ header FILE\n";

// A whole number of the command line within bounds, or false.
static bool ReadNumber(const char* text, long low, long high, long* value)
{
    char* end = nullptr;
    *value = std::strtol(text, &end, 10);
    return *text && end && !*end && *value >= low && *value <= high;
}

// A text as a C++ string literal: quotes and backslashes escaped.
static std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// The header: the request it answers, the face's file, one record per character and all their bits.
static std::string GlyphHeader(const FontRequest& font, long first, const std::vector<Glyph>& glyphs,
                               const std::string& file)
{
    std::string text = "// web_glyphs.h -- the caption's glyphs, made by vornazava-glyphs from " + file +
                       ". Do not edit.\n#pragma once\n\n";
    text += "const int kGlyphFontHeight = " + std::to_string(font.height) + ";\n";
    text += "const int kGlyphFontWeight = " + std::to_string(font.weight) + ";\n";
    text += "const char kGlyphFontFace[] = " + Quoted(font.faceName) + ";\n";
    text += "const char kGlyphFontFile[] = " + Quoted(file) + ";\n";
    text += "const unsigned kGlyphFirst = " + std::to_string(first) + ";\n";
    text += "const unsigned kGlyphCount = " + std::to_string(glyphs.size()) + ";\n\n";
    text += "// One character: rendered, its bitmap's size, origin and advance in pixels, where its bits start.\n";
    text += "struct WebGlyph {\n    bool rendered;\n    int width, rows;\n    float xOrigin, yOrigin, advance;\n"
            "    unsigned bitsAt;\n};\n\n";
    text += "const WebGlyph kGlyphs[] = {\n";
    size_t at = 0;
    std::string bits;
    for (const Glyph& glyph : glyphs) {
        char line[160];
        std::snprintf(line, sizeof line, "    {%s, %d, %d, %.1ff, %.1ff, %.1ff, %zu},\n",
                      glyph.rendered ? "true" : "false", glyph.width, glyph.rows, glyph.xOrigin, glyph.yOrigin,
                      glyph.advance, at);
        text += line;
        for (unsigned char byte : glyph.bits) {
            bits += (at % 16 == 0 ? "\n    " : " ") + std::to_string(byte) + ",";
            ++at;
        }
    }
    text += "};\n\n// Rows bottom first, most significant bit leftmost, each row whole bytes.\n";
    text += "const unsigned char kGlyphBits[] = {" + (bits.empty() ? std::string("0,") : bits) + "\n};\n";
    return text;
}

int main(int argc, char** argv)
{
    long height = 0, weight = 0, first = 0, count = 0;
    if (argc != 7 || !ReadNumber(argv[1], -1000, 1000, &height) || height == 0 ||
        !ReadNumber(argv[2], 1, 1000, &weight) || !ReadNumber(argv[4], 0, 127, &first) ||
        !ReadNumber(argv[5], 1, 128 - first, &count)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const FontRequest font = {static_cast<int>(height), static_cast<int>(weight), false, argv[3]};
    std::vector<Glyph> glyphs;
    std::string file, problem;
    if (!RenderGlyphs(font, static_cast<unsigned>(first), static_cast<unsigned>(count), &glyphs, &file, &problem)) {
        std::fprintf(stderr, "vornazava-glyphs: no glyphs of \"%s\" could be made (%s)\n", argv[3], problem.c_str());
        return 1;
    }
    const std::string header = GlyphHeader(font, first, glyphs, file);
    std::string reason;
    if (!WriteWholeFile(argv[6], header.data(), header.size(), &reason)) {
        std::fprintf(stderr, "vornazava-glyphs: %s could not be written (%s)\n", argv[6], reason.c_str());
        return 1;
    }
    std::printf("vornazava-glyphs: %s: %zu glyphs of %s\n", argv[6], glyphs.size(), file.c_str());
    return 0;
}
