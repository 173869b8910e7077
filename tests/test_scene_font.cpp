// test_scene_font.cpp -- the GDI font calls and the font display lists, PrintText and the caption's text on Mesa.
#include <gtest/gtest.h>

#include <SDL.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "scene/caption.h"
#include "test_scene_context.h"

namespace {

// Checks bitmap text from bare font handles up to the finished caption. The first test needs no
// window; the others open a fresh GL context for each test, and the display lists that fontBase
// numbers belong to that context, so a test builds its lists before printing. Expected glyphs come
// from FreeType, which renders the file fontconfig picks, and are compared with the picture read
// back. Where the characters matter rather than their shapes, lists that write character codes
// into a feedback buffer stand in for the font, and the buffer is turned back into a string.
HFONT MakeCaptionFont()
{
    // A negative height asks for the size of the em, not of the whole line cell: 24 pixels, the
    // same size FT_Set_Pixel_Sizes gives the reference face.
    return CreateFontA(-24, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                       ANTIALIASED_QUALITY, FF_DONTCARE | DEFAULT_PITCH, "Courier New");
}

TEST(GdiFonts, SelectObjectGivesBackThePreviousFontOfEachDeviceContext)
{
    // The addresses of two local integers serve as device contexts: the calls under test need
    // distinct handles here, not a window behind them.
    int tokenA = 0, tokenB = 0;
    HDC dcA = reinterpret_cast<HDC>(&tokenA);
    HDC dcB = reinterpret_cast<HDC>(&tokenB);
    HFONT first = MakeCaptionFont();
    HFONT second = MakeCaptionFont();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);

    EXPECT_EQ(SelectObject(dcA, first), nullptr) << "a device context starts with no font";
    EXPECT_EQ(SelectObject(dcA, second), first);
    EXPECT_EQ(SelectObject(dcB, first), nullptr) << "each device context has its own font";
    EXPECT_EQ(SelectObject(nullptr, first), nullptr);
    EXPECT_EQ(DeleteObject(second), FALSE) << "a font selected into a device context stays";
    EXPECT_EQ(SelectObject(dcA, nullptr), second) << "selecting the font given back restores the start";
    EXPECT_EQ(SelectObject(dcA, first), nullptr);
    EXPECT_EQ(SelectObject(dcA, nullptr), first);
    EXPECT_EQ(DeleteObject(second), TRUE);
    EXPECT_EQ(DeleteObject(second), FALSE) << "a font is deleted once";
    EXPECT_EQ(SelectObject(dcA, second), nullptr) << "a deleted font cannot be selected";
    // The first font has left dcA but is still selected into dcB, so one remaining selection is
    // enough to refuse the deletion.
    EXPECT_EQ(DeleteObject(first), FALSE);
    EXPECT_EQ(SelectObject(dcB, nullptr), first);
    EXPECT_EQ(DeleteObject(first), TRUE);
    EXPECT_EQ(DeleteObject(nullptr), FALSE);
}

// The file and family that fontconfig gives for a pattern such as "Courier New:bold".
std::pair<std::string, std::string> MatchFont(const char* name)
{
    FcConfig* config = FcInitLoadConfigAndFonts();
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
    // Both substitutions must come before the match: the first applies the configuration's
    // aliases, which can lead from Courier New to an installed family, and the second fills in
    // what the pattern leaves open.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::pair<std::string, std::string> found;
    FcChar8* text = nullptr;
    // The string belongs to the matched pattern, so it is copied into the pair before the pattern
    // is destroyed.
    if (match && FcPatternGetString(match, FC_FILE, 0, &text) == FcResultMatch)
        found.first = reinterpret_cast<const char*>(text);
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &text) == FcResultMatch)
        found.second = reinterpret_cast<const char*>(text);
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return found;
}

// A one-bit glyph as FreeType renders it: set pixels relative to the pen on the baseline, and the advance.
struct Glyph {
    // Pairs of x and y with y growing upwards, the same orientation as LitPixels, so that the two
    // sets can be compared directly.
    std::set<std::pair<int, int>> pixels;
    int advance = 0;
};

// Loads and renders in one-bit mode, then walks the bitmap from its top row down. The leftmost
// pixel is the highest bit of a byte, and rows are pitch bytes apart. With bitmap_top 15, row 0
// lands at y = 14 and row 14 at y = 0, just above the baseline. A failure gives an empty glyph
// with advance 0.
Glyph RenderReference(FT_Face face, char character)
{
    Glyph glyph;
    if (FT_Load_Char(face, static_cast<unsigned char>(character), FT_LOAD_TARGET_MONO) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0)
        return glyph;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    for (unsigned row = 0; row < bitmap.rows; ++row)
        for (unsigned column = 0; column < bitmap.width; ++column)
            if (bitmap.buffer[row * bitmap.pitch + column / 8] & (0x80 >> (column % 8)))
                glyph.pixels.insert({face->glyph->bitmap_left + static_cast<int>(column),
                                     face->glyph->bitmap_top - 1 - static_cast<int>(row)});
    // FreeType counts the advance in 64ths of a pixel: 896 >> 6 is 14 pixels.
    glyph.advance = static_cast<int>(face->glyph->advance.x >> 6);
    return glyph;
}

// A context with a pixel-exact projection, white unlit untextured drawing and the caption's font lists.
class FontListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If this fails the test body is skipped but TearDown still runs, and CloseTestContext
        // copes with a half-opened context.
        ASSERT_TRUE(OpenTestContext(&context)) << SDL_GetError();
        UsePixelProjection();
    }

    void TearDown() override { CloseTestContext(&context); }

    // Replaces the perspective set by OpenTestContext with one unit per pixel, so a raster
    // position of 200, 200 is that very pixel. Lighting and texturing are off because the raster
    // position would otherwise take a lit or textured colour.
    static void UsePixelProjection()
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kTestWidth, 0, kTestHeight, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glColor3f(1.0f, 1.0f, 1.0f);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // The lit pixels of the picture, relative to a pen position.
    static std::set<std::pair<int, int>> LitPixels(int penX, int penY)
    {
        // Looking at the red byte alone is enough for white text on black; text in a colour
        // without red would be missed.
        const std::vector<uint8_t> picture = ReadColour();
        std::set<std::pair<int, int>> lit;
        for (int y = 0; y < kTestHeight; ++y)
            for (int x = 0; x < kTestWidth; ++x)
                if (picture[3 * (static_cast<size_t>(y) * kTestWidth + x)] != 0)
                    lit.insert({x - penX, y - penY});
        return lit;
    }

    static GLfloat RasterX()
    {
        GLfloat raster[4];
        glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
        return raster[0];
    }

    TestContext context;
};

TEST_F(FontListTest, CourierNewBoldIsLiberationMonoBold)
{
    const auto match = MatchFont("Courier New:bold");
    EXPECT_EQ(match.second, "Liberation Mono");
    EXPECT_NE(match.first.find("LiberationMono-Bold"), std::string::npos) << match.first;
}

TEST_F(FontListTest, EachListDrawsItsGlyphOnTheBaselineAndAdvancesByIt)
{
    BuildTextFont();
    const auto match = MatchFont("Courier New:bold");
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face;
    ASSERT_EQ(FT_New_Face(library, match.first.c_str(), 0, &face), 0);
    ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 24), 0);

    for (char character : std::string("WgA.|@_j")) {
        SCOPED_TRACE(std::string("character ") + character);
        const Glyph expected = RenderReference(face, character);
        // Keeps the comparison from passing on two empty sets, which is why the sample string
        // holds no space.
        ASSERT_FALSE(expected.pixels.empty());
        glClear(GL_COLOR_BUFFER_BIT);
        glRasterPos2i(200, 200);
        // The lists start at the space: 'A' is 65, so its list is fontBase + 33.
        glCallList(fontBase + static_cast<GLuint>(character - 32));
        EXPECT_EQ(LitPixels(200, 200), expected.pixels);
        EXPECT_EQ(RasterX(), 200.0f + expected.advance);
    }
    // A monospaced face: every character moves the pen by the same whole number of pixels.
    const int advance = RenderReference(face, 'M').advance;
    EXPECT_EQ(advance, 14);
    for (int character = 32; character < 127; ++character) {
        glRasterPos2i(10, 10);
        glCallList(fontBase + static_cast<GLuint>(character - 32));
        EXPECT_EQ(RasterX(), 10.0f + advance) << character;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    DeleteTextFont();
    for (GLuint k = 0; k < 96; ++k)
        EXPECT_FALSE(glIsList(fontBase + k)) << k;
}

TEST_F(FontListTest, GlyphsTakeTheRasterPositionsTextureCoordinateAfterATexturedQuad)
{
    BuildTextFont();
    const GLubyte texels[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};  // red, green / blue, yellow
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter wants mipmaps, and without them the texture would be incomplete
    // and ignored. Nearest filtering also keeps the texel colours unmixed.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // A row is 6 bytes. With the usual alignment of 4 the second row would be read from byte 8
    // instead of 6, running past the 12-byte array.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glEnable(GL_TEXTURE_2D);
    struct {
        GLfloat s, t;
        uint8_t r, g, b;
    } const cases[] = {
        {0.25f, 0.25f, 255, 0, 0},
        {0.75f, 0.25f, 0, 255, 0},
        {0.25f, 0.75f, 0, 0, 255},
        {0.75f, 0.75f, 255, 255, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("texture coordinate " + std::to_string(c.s) + ", " + std::to_string(c.t));
        glClear(GL_COLOR_BUFFER_BIT);
        // A quad whose texture coordinates vary from corner to corner, as the sparkles' do before the caption.
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2i(500, 300);
        glTexCoord2f(1, 0);
        glVertex2i(600, 300);
        glTexCoord2f(1, 1);
        glVertex2i(600, 400);
        glTexCoord2f(0, 1);
        glVertex2i(500, 400);
        glEnd();
        // Must come before glRasterPos2i, which captures the current texture coordinate for the
        // bitmaps that follow. Without this call the quad's last corner, 0, 1, would be captured.
        glTexCoord2f(c.s, c.t);
        glRasterPos2i(100, 100);
        PrintText("MW");
        const std::vector<uint8_t> picture = ReadColour();
        int lit = 0, other = 0;
        // The window holds both glyphs, which span 28 pixels from x = 100, and stays clear of the
        // quad at x = 500 and beyond.
        for (int y = 80; y < 140; ++y)
            for (int x = 90; x < 140; ++x) {
                const uint8_t* pixel = &picture[3 * (static_cast<size_t>(y) * kTestWidth + x)];
                if (pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0)
                    continue;
                ++lit;
                other += pixel[0] != c.r || pixel[1] != c.g || pixel[2] != c.b;
            }
        EXPECT_GT(lit, 100);
        EXPECT_EQ(other, 0) << "of " << lit << " glyph pixels";
    }
    glDeleteTextures(1, &texture);
}

TEST_F(FontListTest, PrintTextDrawsALineAndLeavesTheListBase)
{
    BuildTextFont();
    // With fontBase 1 the base fontBase - 32 wraps to 4294967265; adding 65 for 'A' wraps back to
    // 34, which is fontBase + 33.
    ASSERT_LT(fontBase, 32u) << "the first lists of a context: the list base wraps below zero";
    glListBase(4321);
    glRasterPos2i(20, 100);
    PrintText("Lumo %d", 42);
    // "Lumo 42" has 7 characters of 14 pixels, so the pen ends at 118.
    EXPECT_EQ(RasterX(), 20.0f + 7 * 14);
    GLint base = 0;
    glGetIntegerv(GL_LIST_BASE, &base);
    EXPECT_EQ(base, 4321);
    EXPECT_FALSE(LitPixels(0, 0).empty());
}

TEST_F(FontListTest, BytesOutsideThePrintableRangeDrawNothing)
{
    BuildTextFont();
    const char* texts[] = {"\x01", "\x1f", "\x80", "\xa0", "\xff"};
    for (const char* text : texts) {
        glClear(GL_COLOR_BUFFER_BIT);
        glRasterPos2i(100, 100);
        PrintText("%s", text);
        EXPECT_EQ(RasterX(), 100.0f) << static_cast<int>(static_cast<unsigned char>(text[0]));
        EXPECT_TRUE(LitPixels(0, 0).empty());
    }
    glClear(GL_COLOR_BUFFER_BIT);
    glRasterPos2i(100, 100);
    PrintText(nullptr);
    EXPECT_EQ(RasterX(), 100.0f);
}

TEST_F(FontListTest, ListsStayEmptyWithoutADeviceContextOrAFont)
{
    // Names from glGenLists start as empty lists, so calling them is valid and leaves the pen
    // where it was.
    fontBase = glGenLists(96);
    EXPECT_EQ(wglUseFontBitmapsA(nullptr, 32, 96, fontBase), FALSE);
    glRasterPos2i(100, 100);
    PrintText("Lumo");
    EXPECT_EQ(RasterX(), 100.0f);
    glDeleteLists(fontBase, 96);

    // A fontconfig set-up with no fonts at all: nothing is found and nothing is drawn, which one line says, once
    // however often the font is built.
    char folder[] = "/tmp/vz-no-fonts.XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string config = std::string(folder) + "/fonts.conf";
    FILE* file = std::fopen(config.c_str(), "w");
    ASSERT_NE(file, nullptr);
    // The configuration names no font directory, hence no fonts; the cache directory keeps
    // fontconfig's files inside the temporary folder.
    std::fprintf(file, "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>%s</cachedir></fontconfig>\n", folder);
    std::fclose(file);
    const char* previous = std::getenv("FONTCONFIG_FILE");
    // Copied because setenv may invalidate the pointer that getenv gave.
    const std::string kept = previous ? previous : "";
    setenv("FONTCONFIG_FILE", config.c_str(), 1);
    testing::internal::CaptureStderr();
    BuildTextFont();
    DeleteTextFont();
    BuildTextFont();
    const std::string said = testing::internal::GetCapturedStderr();
    // Restored before the checks so that later tests in this process find fonts again; a variable
    // that was unset is removed rather than left empty.
    if (previous)
        setenv("FONTCONFIG_FILE", kept.c_str(), 1);
    else
        unsetenv("FONTCONFIG_FILE");
    RunProgram({"/bin/rm", "-rf", folder});
    EXPECT_TRUE(glIsList(fontBase));
    glRasterPos2i(100, 100);
    PrintText("Lumo");
    EXPECT_EQ(RasterX(), 100.0f);
    EXPECT_TRUE(LitPixels(0, 0).empty());
    EXPECT_EQ(said,
              "vornazava: no text can be drawn with the font \"Courier New\" (fontconfig found no font at all)\n");
    DeleteTextFont();
}

// Lists that each record their character in feedback mode instead of drawing it, in place of the font's.
class RecordedTextTest : public FontListTest {
protected:
    void SetUp() override
    {
        FontListTest::SetUp();
        fontBase = glGenLists(96);
        for (GLuint k = 0; k < 96; ++k) {
            glNewList(fontBase + k, GL_COMPILE);
            // The marker is the character code itself: list 44 records 76, 'L'.
            glPassThrough(static_cast<GLfloat>(32 + k));
            glEndList();
        }
        feedback.assign(4096, 0.0f);
        // The buffer must be named before feedback mode is entered. GL keeps the pointer, so the
        // vector must not be resized until the mode is left.
        glFeedbackBuffer(static_cast<GLsizei>(feedback.size()), GL_3D, feedback.data());
        glRenderMode(GL_FEEDBACK);
    }

    void TearDown() override
    {
        glRenderMode(GL_RENDER);
        glDeleteLists(fontBase, 96);
        FontListTest::TearDown();
    }

    // The characters the lists called since the last look, in order.
    std::string Recorded()
    {
        // Leaving feedback mode gives the number of floats written, two per character: the token
        // and the code. An overflow gives a negative number, and the loop then yields an empty
        // string. Entering the mode again starts from the front of the buffer.
        const GLint values = glRenderMode(GL_RENDER);
        std::string text;
        for (GLint at = 0; at + 1 < values; at += 2) {
            EXPECT_EQ(feedback[at], static_cast<GLfloat>(GL_PASS_THROUGH_TOKEN));
            text += static_cast<char>(static_cast<int>(feedback[at + 1]));
        }
        glRenderMode(GL_FEEDBACK);
        return text;
    }

    std::vector<GLfloat> feedback;
};

TEST_F(RecordedTextTest, PrintTextCallsOneListPerCharacterCutAt255)
{
    PrintText("%s-%d", "Lumo", 7);
    EXPECT_EQ(Recorded(), "Lumo-7");
    const std::string longText(300, 'Q');
    PrintText("%s", longText.c_str());
    EXPECT_EQ(Recorded(), std::string(255, 'Q'));
    PrintText(nullptr);
    EXPECT_EQ(Recorded(), "");
    // 0x7f is the last of the 96 lists and is called; 0x80 has no list and is dropped without
    // ending the line.
    PrintText("A\x7f\x80 z");
    EXPECT_EQ(Recorded(), "A\x7f z");
}

TEST_F(RecordedTextTest, CaptionShowsThePhaseBeforeItsIncrementAndComesBackAfterAFanProgram)
{
    captionPhaseA = 0.0f;
    captionPhaseB = 0.0f;
    // The caption is placed in perspective, so the fixture's pixel projection has to go before its
    // raster position can be checked.
    SetDemoProjection();
    DrawCaption();
    const std::string first = Recorded();
    EXPECT_EQ(first, "Active OpenGL Text With Lumo -    0.00");
    // 31 characters of fixed text and a number padded to 7.
    EXPECT_EQ(first.size(), 38u);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 1.0f);
    EXPECT_FLOAT_EQ(colour[1], 0.0f);
    EXPECT_FLOAT_EQ(colour[2], 0.5f);
    GLfloat raster[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
    // Pixels per unit at distance 1: half the height over the tangent of half the 45 degree view,
    // about 579.4. The caption starts 0.4 left of the centre, so at about x = 88.2.
    const double pixelsPerUnit = 240.0 / std::tan(22.5 * M_PI / 180.0);
    EXPECT_NEAR(raster[0], 320.0 - 0.4 * pixelsPerUnit, 0.01);
    EXPECT_NEAR(raster[1], 240.0, 0.01);
    EXPECT_EQ(captionPhaseB, 0.051f);
    EXPECT_EQ(captionPhaseA, 0.005f);

    DrawCaption();
    EXPECT_EQ(Recorded(), "Active OpenGL Text With Lumo -    0.05");
    // Two captions are drawn already and 997 follow, which makes 999 steps: 999 * 0.051 is 50.949
    // and 999 * 0.005 is 4.995. The tolerances absorb the rounding of repeated float additions.
    // Reading after each caption also empties the buffer, which 54 captions of 76 floats would
    // overflow.
    for (int caption = 2; caption < 999; ++caption) {
        DrawCaption();
        ASSERT_EQ(Recorded().size(), 38u);
    }
    EXPECT_NEAR(captionPhaseB, 50.95f, 0.01f);
    EXPECT_NEAR(captionPhaseA, 4.995f, 0.001f);
    DrawCaption();
    EXPECT_EQ(Recorded(), "Active OpenGL Text With Lumo -   50.95");
}

}  // namespace
