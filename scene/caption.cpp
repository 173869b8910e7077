// caption.cpp -- the caption line and its font lists: building and deleting them, printing text, the caption itself.
#include "scene/caption.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

GLuint fontBase = 0;
float captionPhaseA = 0.0f;
float captionPhaseB = 0.0f;

static const GLsizei kFontLists = 96;      // one list for each character code from 32 to 127
static const GLuint kFirstCharacter = 32;  // the character that list fontBase draws
static const int kTextLimit = 255;         // the longest text that PrintText draws; longer texts are cut

void BuildTextFont()
{
    fontBase = glGenLists(kFontLists);
    HFONT font = CreateFontA(-24, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                             CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FF_DONTCARE | DEFAULT_PITCH, "Courier New");
    HDC dc = wglGetCurrentDC();  // the device context that the current rendering context draws on
    HGDIOBJ previousFont = SelectObject(dc, font);
    wglUseFontBitmapsA(dc, kFirstCharacter, kFontLists, fontBase);
    SelectObject(dc, previousFont);
    DeleteObject(font);
}

void DeleteTextFont() { glDeleteLists(fontBase, kFontLists); }

void PrintText(const char* format, ...)
{
    if (!format)
        return;
    char text[kTextLimit + 1];
    va_list values;
    va_start(values, format);
    if (std::vsnprintf(text, sizeof text, format, values) < 0)  // cut at kTextLimit characters, never past text
        text[0] = '\0';
    va_end(values);
    const int length = static_cast<int>(std::strlen(text));
    glPushAttrib(GL_LIST_BIT);
    glListBase(fontBase - kFirstCharacter);
    glCallLists(length, GL_UNSIGNED_BYTE, text);
    glPopAttrib();
}

void CaptionColour(float phaseA, float phaseB, GLfloat colour[3])
{
    colour[0] = std::cos(phaseB);
    colour[1] = std::sin(phaseA);
    colour[2] = 1.0f - 0.5f * std::cos(phaseA + phaseB);
}

void CaptionPlace(float phaseA, float phaseB, GLfloat place[2])
{
    place[0] = 0.05f * std::cos(phaseB) - 0.45f;
    place[1] = 0.35f * std::sin(phaseA);
}

void DrawCaption()
{
    GLfloat colour[3];
    GLfloat place[2];
    CaptionColour(captionPhaseA, captionPhaseB, colour);
    CaptionPlace(captionPhaseA, captionPhaseB, place);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -1.0f);
    glColor3f(colour[0], colour[1], colour[2]);
    glRasterPos2f(place[0], place[1]);
    PrintText("Active OpenGL Text With Lumo - %7.2f", static_cast<double>(captionPhaseB));
    captionPhaseB = captionPhaseB + 0.051f;
    captionPhaseA = captionPhaseA + 0.005f;
}
