// caption.cpp -- the caption line and its font lists: building and deleting them, printing text, the caption itself.
#include "scene/caption.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

GLuint fontBase = 0;
float captionPhaseA = 0.0f;
float captionPhaseB = 0.0f;

static const GLsizei kFontLists = 96;     // one list for each character code from 32 to 127
static const GLuint kFirstCharacter = 32; // the character that list fontBase draws

void BuildTextFont()
{
    fontBase = glGenLists(kFontLists);
    HFONT font = CreateFontA(-24, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                             CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FF_DONTCARE | DEFAULT_PITCH, "Courier New");
    HGDIOBJ previousFont = SelectObject(windowDC, font);
    wglUseFontBitmapsA(windowDC, kFirstCharacter, kFontLists, fontBase);
    SelectObject(windowDC, previousFont);
    DeleteObject(font);
}

void DeleteTextFont() { glDeleteLists(fontBase, kFontLists); }

// Formats into the text buffer with a bound, so that a long text is cut and never written past it.
static int FormatTextList(char* text, const char* format, va_list values)
{
    if (std::vsnprintf(text, textLimit + 1, format, values) < 0)
        text[0] = '\0';
    return static_cast<int>(std::strlen(text));
}

int FormatText(char* text, const char* format, ...)
{
    va_list values;
    va_start(values, format);
    const int length = FormatTextList(text, format, values);
    va_end(values);
    return length;
}

void PrintText(const char* format, ...)
{
    if (!format)
        return;
    char text[textLimit + 1];
    va_list values;
    va_start(values, format);
    const int length = FormatTextList(text, format, values);
    va_end(values);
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
