// gl_trace.cpp -- the recorder behind gl_trace.h: each call the scene makes is linked to a __wrap_ function here (most
// made by TRACED_CALL; the build names each to the linker), which writes one line and calls the real one.
#include "tests/gl_trace.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "platform/win32.h"

namespace {

// Turns the scene's GL, GLU and font calls into text that a test can compare. StartGlTrace empties
// the text and opens recording; each wrapper then formats its arguments with the small helpers,
// hands them to Record and forwards the call to the real function, so drawing goes on whether or
// not a trace is taken. Record drops a line while recording is off or while insideCall is above
// zero. StopGlTrace closes recording and gives back the text.
bool recording = false;  // calls are written only between StartGlTrace and StopGlTrace
// This is a depth, not a flag, so guarded calls can nest. Whoever raises it must lower it once the
// real call returns, as StartGlTrace does not reset it and later lines would be dropped.
int insideCall = 0;      // a traced call that makes traced calls itself (the font's lists) records only itself
std::string trace;       // the lines recorded so far

// The names of the GL values the scene passes, so that a trace reads as the code does; others are written in hex.
const struct {
    GLenum value;
    const char* name;
} kEnumNames[] = {
    {GL_QUADS, "GL_QUADS"},
    {GL_TEXTURE_2D, "GL_TEXTURE_2D"},
    {GL_DEPTH_TEST, "GL_DEPTH_TEST"},
    {GL_BLEND, "GL_BLEND"},
    {GL_STENCIL_TEST, "GL_STENCIL_TEST"},
    {GL_LIGHTING, "GL_LIGHTING"},
    {GL_LIGHT0, "GL_LIGHT0"},
    {GL_CULL_FACE, "GL_CULL_FACE"},
    {GL_COLOR_MATERIAL, "GL_COLOR_MATERIAL"},
    {GL_SRC_ALPHA, "GL_SRC_ALPHA"},
    {GL_ONE_MINUS_SRC_ALPHA, "GL_ONE_MINUS_SRC_ALPHA"},
    {GL_ALWAYS, "GL_ALWAYS"},
    {GL_EQUAL, "GL_EQUAL"},
    {GL_LEQUAL, "GL_LEQUAL"},
    {GL_LESS, "GL_LESS"},
    {GL_KEEP, "GL_KEEP"},
    {GL_REPLACE, "GL_REPLACE"},
    {GL_SMOOTH, "GL_SMOOTH"},
    {GL_FLAT, "GL_FLAT"},
    {GL_PERSPECTIVE_CORRECTION_HINT, "GL_PERSPECTIVE_CORRECTION_HINT"},
    {GL_NICEST, "GL_NICEST"},
    {GL_FASTEST, "GL_FASTEST"},
    {GL_POSITION, "GL_POSITION"},
    {GL_AMBIENT, "GL_AMBIENT"},
    {GL_DIFFUSE, "GL_DIFFUSE"},
    {GL_SPECULAR, "GL_SPECULAR"},
    {GL_AMBIENT_AND_DIFFUSE, "GL_AMBIENT_AND_DIFFUSE"},
    {GL_SHININESS, "GL_SHININESS"},
    {GL_EMISSION, "GL_EMISSION"},
    {GL_FRONT, "GL_FRONT"},
    {GL_BACK, "GL_BACK"},
    {GL_FRONT_AND_BACK, "GL_FRONT_AND_BACK"},
    {GL_UNPACK_ALIGNMENT, "GL_UNPACK_ALIGNMENT"},
    {GL_TEXTURE_MAG_FILTER, "GL_TEXTURE_MAG_FILTER"},
    {GL_TEXTURE_MIN_FILTER, "GL_TEXTURE_MIN_FILTER"},
    {GL_LINEAR, "GL_LINEAR"},
    {GL_NEAREST, "GL_NEAREST"},
    {GL_LINEAR_MIPMAP_NEAREST, "GL_LINEAR_MIPMAP_NEAREST"},
    {GL_LINEAR_MIPMAP_LINEAR, "GL_LINEAR_MIPMAP_LINEAR"},
    {GL_RGB, "GL_RGB"},
    {GL_RGBA, "GL_RGBA"},
    {GL_UNSIGNED_BYTE, "GL_UNSIGNED_BYTE"},
    {GL_LIST_BIT, "GL_LIST_BIT"},
};

// A GL value by its name where the scene uses it, else in hex.
std::string EnumName(GLenum value)
{
    // The first entry with the value wins, so a second name for a value already in the table would
    // never be printed. GL_ONE, which is not listed, comes out as 0x0001.
    for (const auto& known : kEnumNames)
        if (known.value == value)
            return known.name;
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%04X", value);
    return hex;
}

// A float with four decimals, and zero without a sign: the same text from any compiler and C library.
std::string Number(double value)
{
    // Any finite float fits: the largest has 39 digits before the point. A huge double is cut at
    // 63 characters instead of overrunning the buffer.
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", value);
    // The test is on the rounded text, not the value, so it catches tiny negatives as well as
    // negative zero: -0.00001 prints as "-0.0000" and becomes "0.0000".
    if (std::strcmp(text, "-0.0000") == 0)
        return "0.0000";
    return text;
}

// The glClear mask as the names of its bits.
std::string ClearBits(GLbitfield mask)
{
    std::string text;
    const struct {
        GLbitfield bit;
        const char* name;
    } bits[] = {{GL_COLOR_BUFFER_BIT, "GL_COLOR_BUFFER_BIT"},
                {GL_DEPTH_BUFFER_BIT, "GL_DEPTH_BUFFER_BIT"},
                {GL_STENCIL_BUFFER_BIT, "GL_STENCIL_BUFFER_BIT"}};
    // Names come out in table order, whatever order the caller combined them in: colour and depth
    // together give "GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT".
    for (const auto& b : bits)
        if (mask & b.bit) {
            text += text.empty() ? "" : "|";
            text += b.name;
            // Each named bit is taken out of the mask, so what is left after the loop is just the
            // bits without a name here.
            mask &= ~b.bit;
        }
    // Leftover bits follow the names in hex, and an empty mask still gives "0x0", so the line
    // always has an argument.
    if (mask != 0 || text.empty()) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%X", mask);
        text += (text.empty() ? "" : "|") + std::string(hex);
    }
    return text;
}

// The FNV-1a hash of a block of bytes, so that a trace names the pixels it uploads without holding them.
std::uint32_t Fingerprint(const void* data, size_t size)
{
    // Unsigned bytes matter: a signed char of 0x80 or more would be sign-extended and change the
    // upper bits of the hash.
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    std::uint32_t hash = 2166136261u;
    // The exclusive-or comes before the multiplication, which wraps modulo 2 to the 32nd. Changing
    // either step changes every fingerprint in stored traces; an empty block gives the starting
    // value.
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

// Pads to eight lower-case digits, so 255 reads 000000ff. Stencil masks and pixel fingerprints
// both use it.
std::string Hex(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

// Writes one line: the call's name and its arguments, each already as text.
void Record(const char* name, std::initializer_list<std::string> arguments)
{
    // The arguments are already text by the time this test runs, so the wrappers do their
    // formatting, pixel fingerprints included, even when the line is then dropped.
    if (!recording || insideCall > 0)
        return;
    trace += name;
    // A space goes before each argument, not after it, so a call without arguments is its bare
    // name and no line ends in a space unless an argument does.
    for (const std::string& argument : arguments)
        trace += " " + argument;
    trace += "\n";
}

// The number of floats a light or material parameter holds.
int ParameterFloats(GLenum name) { return name == GL_SHININESS ? 1 : name == GL_SPOT_DIRECTION ? 3 : 4; }

// Reads exactly count floats, so the array must hold that many; for lights and materials
// ParameterFloats supplies the count. The values 0 and 0.5 give "0.0000 0.5000".
std::string Floats(const GLfloat* values, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? " " : "") + Number(values[i]);
    return text;
}

std::string Bool(GLboolean value) { return value ? "GL_TRUE" : "GL_FALSE"; }

}  // namespace

// Clearing here, not in StopGlTrace, means a second start discards whatever an earlier recording
// left, even one that was never stopped.
void StartGlTrace()
{
    trace.clear();
    recording = true;
}

// Returns a copy and leaves the text in place, so asking again before the next StartGlTrace gives
// the same lines.
std::string StopGlTrace()
{
    recording = false;
    return trace;
}

extern "C" {

// A void call that writes its line and calls the real one: its name, its parameters, the real call's arguments, and
// the recorded arguments as text, each list in parentheses.
#define RECORDED_LIST(...)                                                                                             \
    {                                                                                                                  \
        __VA_ARGS__                                                                                                    \
    }
// The linker's wrap option sends calls of a name to __wrap_name and gives the original as
// __real_name. The parentheses around each list keep its commas within one macro argument; placed
// after RECORDED_LIST they become that macro's own call, so (Number(s), Number(t)) turns into a
// braced list for Record. The line is written before the real call runs.
#define TRACED_CALL(name, parameters, arguments, recorded)                                                             \
    void __real_##name parameters;                                                                                     \
    void __wrap_##name parameters                                                                                      \
    {                                                                                                                  \
        Record(#name, RECORDED_LIST recorded);                                                                         \
        __real_##name arguments;                                                                                       \
    }

// The macro suits calls that return nothing and whose line needs only their arguments; the rest
// are written by hand further down. A mask given to glPushAttrib is named only if it equals one
// table entry, and a combination is written in hex. glListBase shows its unsigned base as signed,
// so 1 - 32 reads -31 and not 4294967265.
TRACED_CALL(glBegin, (GLenum mode), (mode), (EnumName(mode)))
TRACED_CALL(glEnd, (), (), ())
TRACED_CALL(glVertex3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), (Number(x), Number(y), Number(z)))
TRACED_CALL(glTexCoord2f, (GLfloat s, GLfloat t), (s, t), (Number(s), Number(t)))
TRACED_CALL(glNormal3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), (Number(x), Number(y), Number(z)))
TRACED_CALL(glColor3f, (GLfloat r, GLfloat g, GLfloat b), (r, g, b), (Number(r), Number(g), Number(b)))
TRACED_CALL(glRasterPos2f, (GLfloat x, GLfloat y), (x, y), (Number(x), Number(y)))
TRACED_CALL(glTranslatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), (Number(x), Number(y), Number(z)))
TRACED_CALL(glRotatef, (GLfloat angle, GLfloat x, GLfloat y, GLfloat z), (angle, x, y, z),
            (Number(angle), Number(x), Number(y), Number(z)))
TRACED_CALL(glScalef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), (Number(x), Number(y), Number(z)))
TRACED_CALL(glLoadIdentity, (), (), ())
TRACED_CALL(glPushMatrix, (), (), ())
TRACED_CALL(glPopMatrix, (), (), ())
TRACED_CALL(glPushAttrib, (GLbitfield mask), (mask), (EnumName(mask)))
TRACED_CALL(glPopAttrib, (), (), ())
TRACED_CALL(glEnable, (GLenum cap), (cap), (EnumName(cap)))
TRACED_CALL(glDisable, (GLenum cap), (cap), (EnumName(cap)))
TRACED_CALL(glBlendFunc, (GLenum source, GLenum destination), (source, destination),
            (EnumName(source), EnumName(destination)))
TRACED_CALL(glDepthFunc, (GLenum function), (function), (EnumName(function)))
TRACED_CALL(glDepthMask, (GLboolean flag), (flag), (Bool(flag)))
TRACED_CALL(glColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a), (r, g, b, a),
            (Bool(r), Bool(g), Bool(b), Bool(a)))
TRACED_CALL(glStencilFunc, (GLenum function, GLint reference, GLuint mask), (function, reference, mask),
            (EnumName(function), std::to_string(reference), Hex(mask)))
TRACED_CALL(glStencilOp, (GLenum fail, GLenum depthFail, GLenum pass), (fail, depthFail, pass),
            (EnumName(fail), EnumName(depthFail), EnumName(pass)))
TRACED_CALL(glClear, (GLbitfield mask), (mask), (ClearBits(mask)))
TRACED_CALL(glClearColor, (GLclampf r, GLclampf g, GLclampf b, GLclampf a), (r, g, b, a),
            (Number(r), Number(g), Number(b), Number(a)))
TRACED_CALL(glClearDepth, (GLclampd depth), (depth), (Number(depth)))
TRACED_CALL(glShadeModel, (GLenum mode), (mode), (EnumName(mode)))
TRACED_CALL(glHint, (GLenum target, GLenum mode), (target, mode), (EnumName(target), EnumName(mode)))
TRACED_CALL(glLightfv, (GLenum light, GLenum name, const GLfloat* values), (light, name, values),
            (EnumName(light), EnumName(name), Floats(values, ParameterFloats(name))))
TRACED_CALL(glMaterialfv, (GLenum face, GLenum name, const GLfloat* values), (face, name, values),
            (EnumName(face), EnumName(name), Floats(values, ParameterFloats(name))))
TRACED_CALL(glBindTexture, (GLenum target, GLuint texture), (target, texture),
            (EnumName(target), std::to_string(texture)))
TRACED_CALL(glTexParameteri, (GLenum target, GLenum name, GLint value), (target, name, value),
            (EnumName(target), EnumName(name), EnumName(static_cast<GLenum>(value))))
TRACED_CALL(glPixelStorei, (GLenum name, GLint value), (name, value), (EnumName(name), std::to_string(value)))
TRACED_CALL(gluLookAt,
            (GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centreX, GLdouble centreY, GLdouble centreZ,
             GLdouble upX, GLdouble upY, GLdouble upZ),
            (eyeX, eyeY, eyeZ, centreX, centreY, centreZ, upX, upY, upZ),
            (Number(eyeX), Number(eyeY), Number(eyeZ), Number(centreX), Number(centreY), Number(centreZ), Number(upX),
             Number(upY), Number(upZ)))
TRACED_CALL(glDeleteLists, (GLuint list, GLsizei range), (list, range), (std::to_string(list), std::to_string(range)))
TRACED_CALL(glListBase, (GLuint base), (base), (std::to_string(static_cast<GLint>(base))))

// The real calls, which the linker gives these names.
void __real_glGenTextures(GLsizei count, GLuint* textures);
void __real_glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                         GLenum format, GLenum type, const GLvoid* pixels);
GLint __real_gluBuild2DMipmaps(GLenum target, GLint components, GLint width, GLint height, GLenum format, GLenum type,
                               const void* pixels);
GLuint __real_glGenLists(GLsizei range);
void __real_glCallLists(GLsizei count, GLenum type, const GLvoid* lists);

void __wrap_glGenTextures(GLsizei count, GLuint* textures)
{
    // The real call comes first because the texture names exist only after it. Two new textures
    // might read "glGenTextures 2 -> 1 2".
    __real_glGenTextures(count, textures);
    std::string names;
    for (GLsizei i = 0; i < count; ++i)
        names += (i ? " " : "") + std::to_string(textures[i]);
    Record("glGenTextures", {std::to_string(count), "->", names});
}

// The bytes of an RGB picture of unsigned bytes under the unpack alignment in force.
static size_t PictureBytes(GLsizei width, GLsizei height)
{
    // Starts at GL's default, which stands if the query writes nothing. glGetIntegerv has no
    // wrapper here, so asking leaves no line in the trace.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // Rounds the row up to a multiple of the alignment. A width of 3 is 9 bytes: with alignment 4,
    // (9 + 3) / 4 * 4 gives 12; with alignment 1 it stays 9.
    const size_t row = (static_cast<size_t>(width) * 3 + alignment - 1) / alignment * alignment;
    // The last row's padding is counted too, so the picture's buffer must hold full padded rows.
    return row * static_cast<size_t>(height);
}

// The fingerprint of an upload's pixels, or "?" for a kind of pixels the scene does not upload.
static std::string PixelsText(GLsizei width, GLsizei height, GLenum format, GLenum type, const void* pixels)
{
    // The size is worked out for three bytes a pixel, so other formats must not reach Fingerprint.
    // Null pixels, which reserve a texture without filling it, also give "?".
    return format == GL_RGB && type == GL_UNSIGNED_BYTE && pixels
               ? Hex(Fingerprint(pixels, PictureBytes(width, height)))
               : "?";
}

void __wrap_glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                         GLenum format, GLenum type, const GLvoid* pixels)
{
    // Taken before the upload, under the same unpack alignment that the real call will use.
    const std::string pixelsText = PixelsText(width, height, format, type, pixels);
    Record("glTexImage2D",
           {EnumName(target), std::to_string(level), std::to_string(internalFormat), std::to_string(width),
            std::to_string(height), std::to_string(border), EnumName(format), EnumName(type), "pixels:" + pixelsText});
    __real_glTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
}

GLint __wrap_gluBuild2DMipmaps(GLenum target, GLint components, GLint width, GLint height, GLenum format, GLenum type,
                               const void* pixels)
{
    const std::string pixelsText = PixelsText(width, height, format, type, pixels);
    // insideCall is not raised for this call, so a traced call reached from within it would add a
    // line of its own. GLU's result goes back to the caller but is not in the line.
    Record("gluBuild2DMipmaps", {EnumName(target), std::to_string(components), std::to_string(width),
                                 std::to_string(height), EnumName(format), EnumName(type), "pixels:" + pixelsText});
    return __real_gluBuild2DMipmaps(target, components, width, height, format, type, pixels);
}

GLuint __wrap_glGenLists(GLsizei range)
{
    // Recorded afterwards because the line carries the first list's number; a failed request shows
    // as 0.
    const GLuint first = __real_glGenLists(range);
    Record("glGenLists", {std::to_string(range), "->", std::to_string(first)});
    return first;
}

void __wrap_glCallLists(GLsizei count, GLenum type, const GLvoid* lists)
{
    std::string text = "?";
    // The length comes from count, as the bytes need not end in a zero. They are copied as they
    // are, so a line break among them would also break the trace line.
    if (type == GL_UNSIGNED_BYTE && lists)
        text = "\"" + std::string(static_cast<const char*>(lists), static_cast<size_t>(count)) + "\"";
    Record("glCallLists", {std::to_string(count), EnumName(type), text});
    __real_glCallLists(count, type, lists);
}

}  // extern "C"

// The Win32 subset's calls have C++ names; their wrappers and the real calls are named as the linker knows them.
HDC RealGetCurrentDC() __asm__("__real__Z15wglGetCurrentDCv");
// The label is the C++ mangled name: 18 is the length of wglUseFontBitmapsA, P5HDC__ a pointer to
// HDC__, and each j an unsigned int. Change a parameter's type and the label must change with it.
BOOL RealUseFontBitmaps(HDC dc, DWORD first, DWORD count,
                        DWORD listBase) __asm__("__real__Z18wglUseFontBitmapsAP5HDC__jjj");
HFONT RealCreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                     DWORD strikeOut, DWORD charSet, DWORD outputPrecision, DWORD clipPrecision, DWORD quality,
                     DWORD pitchAndFamily, LPCSTR face) __asm__("__real__Z11CreateFontAiiiiijjjjjjjjPKc");
// The return type is no part of a mangled name, so a mismatch with the real function would link
// without complaint.
HGDIOBJ RealSelectObject(HDC dc, HGDIOBJ object) __asm__("__real__Z12SelectObjectP5HDC__P9HGDIOBJ__");
BOOL RealDeleteObject(HGDIOBJ object) __asm__("__real__Z12DeleteObjectP9HGDIOBJ__");

// The label needs a declaration of its own, since the compiler does not accept one on a function
// definition.
HDC WrapGetCurrentDC() __asm__("__wrap__Z15wglGetCurrentDCv");
HDC WrapGetCurrentDC()
{
    Record("wglGetCurrentDC", {});
    return RealGetCurrentDC();
}

// The font's lists are recorded as the one call that makes them: their glyphs are the font layer's business.
BOOL WrapUseFontBitmaps(HDC dc, DWORD first, DWORD count,
                        DWORD listBase) __asm__("__wrap__Z18wglUseFontBitmapsAP5HDC__jjj");
BOOL WrapUseFontBitmaps(HDC dc, DWORD first, DWORD count, DWORD listBase)
{
    // This line must be written before insideCall goes up, or Record would drop it as well. The
    // device context is left out of it.
    Record("wglUseFontBitmapsA", {std::to_string(first), std::to_string(count), std::to_string(listBase)});
    ++insideCall;
    const BOOL made = RealUseFontBitmaps(dc, first, count, listBase);
    --insideCall;
    return made;
}

HFONT WrapCreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                     DWORD strikeOut, DWORD charSet, DWORD outputPrecision, DWORD clipPrecision, DWORD quality,
                     DWORD pitchAndFamily, LPCSTR face) __asm__("__wrap__Z11CreateFontAiiiiijjjjjjjjPKc");
HFONT WrapCreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                     DWORD strikeOut, DWORD charSet, DWORD outputPrecision, DWORD clipPrecision, DWORD quality,
                     DWORD pitchAndFamily, LPCSTR face)
{
    // A null face is written as "", since building a string from a null pointer is undefined; the
    // real call still gets the null.
    Record("CreateFontA",
           {std::to_string(height), std::to_string(width), std::to_string(escapement), std::to_string(orientation),
            std::to_string(weight), std::to_string(italic), std::to_string(underline), std::to_string(strikeOut),
            std::to_string(charSet), std::to_string(outputPrecision), std::to_string(clipPrecision),
            std::to_string(quality), std::to_string(pitchAndFamily), "\"" + std::string(face ? face : "") + "\""});
    // Traced calls made while the font is created stay out of the trace, just as in
    // WrapUseFontBitmaps.
    ++insideCall;
    HFONT font = RealCreateFont(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                                outputPrecision, clipPrecision, quality, pitchAndFamily, face);
    --insideCall;
    return font;
}

HGDIOBJ WrapSelectObject(HDC dc, HGDIOBJ object) __asm__("__wrap__Z12SelectObjectP5HDC__P9HGDIOBJ__");
HGDIOBJ WrapSelectObject(HDC dc, HGDIOBJ object)
{
    // Written without arguments, so a trace shows when an object was selected but not which one.
    Record("SelectObject", {});
    return RealSelectObject(dc, object);
}

BOOL WrapDeleteObject(HGDIOBJ object) __asm__("__wrap__Z12DeleteObjectP9HGDIOBJ__");
BOOL WrapDeleteObject(HGDIOBJ object)
{
    // Like SelectObject, this leaves no line when reached from inside the two guarded font calls,
    // so those seen in a trace were made outside them.
    Record("DeleteObject", {});
    return RealDeleteObject(object);
}
