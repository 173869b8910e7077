// mesa_bitmap_lists.cpp -- the smallest program that shows how Mesa draws display lists that hold nothing but one
// glBitmap each (the lists wglUseFontBitmaps makes) when they are called with glCallLists: the glyph's fragments are
// textured with the previous draw's per-vertex texture coordinates instead of the raster position's. A list that
// starts with an empty primitive is textured as OpenGL says. Beside it a second fault that the same font lists meet:
// an empty glyph compiled as glBitmap(0, 0, ..., NULL), as a space is, is refused with GL_OUT_OF_MEMORY and its
// advance is lost; with any non-null pointer it is kept. Needs only SDL2 and OpenGL (under X11, e.g. Xvfb).
// Build: g++ mesa_bitmap_lists.cpp $(pkg-config --cflags --libs sdl2 gl) -o mesa_bitmap_lists
// Prints what each case drew and exits 1 when a case is wrong, 0 when all are right.
#include <SDL.h>
#include <GL/gl.h>

#include <cstdio>

static const int kSide = 64;     // the window's width and height
static const int kGlyph = 8;     // each glyph is an 8 x 8 block of set bits
static const int kAdvance = 12;  // and moves the raster position this far right
static const GLubyte kBits[kGlyph] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};

// Makes two lists from list base: a glyph and an empty glyph (a space) with the same advance, the space's bitmap
// pointer given; an empty primitive first in each when asked, which draws nothing. Reports an error it raised.
static void MakeGlyphLists(GLuint base, bool emptyPrimitive, const GLubyte* spaceBits)
{
    for (int i = 0; i < 2; ++i) {
        glNewList(base + i, GL_COMPILE);
        if (emptyPrimitive) {
            glBegin(GL_POINTS);
            glEnd();
        }
        if (i == 0)
            glBitmap(kGlyph, kGlyph, 0.0f, 0.0f, kAdvance, 0.0f, kBits);
        else
            glBitmap(0, 0, 0.0f, 0.0f, kAdvance, 0.0f, spaceBits);
        glEndList();
    }
    GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        std::printf("compiling the lists raised error 0x%04x\n", error);
}

// Reads row y of the back buffer as RGB bytes.
static void ReadRow(int y, GLubyte* row)
{
    glFinish();
    glReadPixels(0, y, kSide, 1, GL_RGB, GL_UNSIGNED_BYTE, row);
}

// Calls glyph, space, glyph from the lists at base at pixel column 8, row 32.
static void DrawText(GLuint base)
{
    const GLubyte text[] = {0, 1, 0};
    glRasterPos2f(-0.75f, 0.0f);
    glListBase(base);
    glCallLists(3, GL_UNSIGNED_BYTE, text);
}

// Draws a textured quad whose every vertex takes the texture's black texel, then the text with the raster position
// at the white texel, and reports the first glyph's colour; then the text untextured, and reports where its second
// glyph starts.
static bool RunCase(const char* name, GLuint base)
{
    const int row = kSide / 2 + 2, firstColumn = kSide / 8;
    GLubyte pixels[kSide * 3];
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    glTexCoord2f(0.25f, 0.5f);
    glVertex2f(-1.0f, -1.0f);
    glVertex2f(1.0f, -1.0f);
    glVertex2f(1.0f, -0.5f);
    glVertex2f(-1.0f, -0.5f);
    glEnd();
    glTexCoord2f(0.75f, 0.5f);
    DrawText(base);
    glDisable(GL_TEXTURE_2D);
    ReadRow(row, pixels);
    const GLubyte first[3] = {pixels[3 * firstColumn], pixels[3 * firstColumn + 1], pixels[3 * firstColumn + 2]};

    glClear(GL_COLOR_BUFFER_BIT);
    DrawText(base);
    ReadRow(row, pixels);
    int secondStart = -1;
    for (int x = firstColumn + kGlyph; x < kSide && secondStart < 0; ++x)
        if (pixels[3 * x] || pixels[3 * x + 1] || pixels[3 * x + 2])
            secondStart = x;
    const int wantedStart = firstColumn + 2 * kAdvance;
    const bool white = first[0] == 255 && first[1] == 255 && first[2] == 255;
    std::printf("%-38s glyph colour (%3d,%3d,%3d) %s; second glyph at column %d %s\n", name, first[0], first[1],
                first[2], white ? "right" : "WRONG (wanted the white texel)", secondStart,
                secondStart == wantedStart ? "right" : "WRONG (the space did not advance)");
    return white && secondStart == wantedStart;
}

int main()
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no video: %s\n", SDL_GetError());
        return 2;
    }
    SDL_Window* window = SDL_CreateWindow("bitmap lists", 0, 0, kSide, kSide, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "no OpenGL context: %s\n", SDL_GetError());
        return 2;
    }
    std::printf("renderer: %s, version %s\n", glGetString(GL_RENDERER), glGetString(GL_VERSION));
    glViewport(0, 0, kSide, kSide);
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glColor3f(1.0f, 1.0f, 1.0f);

    // a 2 x 1 texture: black on the left, white on the right
    const GLubyte texels[] = {0, 0, 0, 255, 255, 255};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);

    // the cases: bitmap-only lists as WGL makes them; an empty primitive first; that and a non-null space pointer
    GLuint bitmapOnly = glGenLists(2), withPrimitive = glGenLists(2), withPointer = glGenLists(2);
    MakeGlyphLists(bitmapOnly, false, nullptr);
    MakeGlyphLists(withPrimitive, true, nullptr);
    MakeGlyphLists(withPointer, true, kBits);
    bool right = RunCase("bitmap-only, space bitmap NULL", bitmapOnly);
    right = RunCase("empty primitive, space bitmap NULL", withPrimitive) && right;
    right = RunCase("empty primitive, space bitmap non-null", withPointer) && right;

    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return right ? 0 : 1;
}
