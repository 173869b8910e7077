// gl_texture.cpp -- the GL subset's textures: names, binding, filters, RGB images and GLU's mipmap chain.
//
// LIMITATIONS: 2D textures of RGB bytes only, kept with internal format 3 (RGB); linear filters only; mipmaps only
// for sides that are powers of two (GLU would scale other sizes first); the unpack alignment is the only pixel
// store setting.
#include <GL/glu.h>

#include <vector>

#include "platform/refusal.h"
#include "platform/web/gl_subset.h"
#include "platform/web/webgl.h"

void glGenTextures(GLsizei count, GLuint* textures)
{
    GlRequireContext("glGenTextures");
    if (count < 0 || (count > 0 && !textures))
        RefuseArgument("glGenTextures", "count or null names");
    emscripten_glGenTextures(count, textures);
    glState.textures.insert(glState.textures.end(), textures, textures + count);
}

void glBindTexture(GLenum target, GLuint texture)
{
    GlRequireContext("glBindTexture");
    if (target != GL_TEXTURE_2D)
        RefuseArgument("glBindTexture", "target (only GL_TEXTURE_2D)");
    glState.boundTexture = texture;
    emscripten_glActiveTexture(WEBGL_TEXTURE0);
    emscripten_glBindTexture(GL_TEXTURE_2D, texture);
}

void glTexParameteri(GLenum target, GLenum name, GLint value)
{
    GlRequireContext("glTexParameteri");
    if (target != GL_TEXTURE_2D)
        RefuseArgument("glTexParameteri", "target (only GL_TEXTURE_2D)");
    if (name != GL_TEXTURE_MIN_FILTER && name != GL_TEXTURE_MAG_FILTER)
        RefuseArgument("glTexParameteri", "parameter (only the filters)");
    if (value != GL_LINEAR)
        RefuseArgument("glTexParameteri", "filter (only GL_LINEAR)");
    emscripten_glTexParameteri(target, name, value);
}

void glPixelStorei(GLenum name, GLint value)
{
    GlRequireContext("glPixelStorei");
    if (name != GL_UNPACK_ALIGNMENT)
        RefuseArgument("glPixelStorei", "parameter (only GL_UNPACK_ALIGNMENT)");
    if (value != 1 && value != 2 && value != 4 && value != 8)
        RefuseArgument("glPixelStorei", "alignment");
    glState.unpackAlignment = value;
    emscripten_glPixelStorei(name, value);
}

// Checks the arguments of an RGB upload as the demo makes them; refuses any other.
static void CheckRgbUpload(const char* function, GLenum target, GLint internalFormat, GLsizei width, GLsizei height,
                           GLenum format, GLenum type, const void* pixels)
{
    GlRequireContext(function);
    if (target != GL_TEXTURE_2D)
        RefuseArgument(function, "target (only GL_TEXTURE_2D)");
    if (internalFormat != 3)
        RefuseArgument(function, "internal format (only 3)");
    if (format != GL_RGB || type != GL_UNSIGNED_BYTE)
        RefuseArgument(function, "pixel format (only GL_RGB bytes)");
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096 || !pixels)
        RefuseArgument(function, "size or null pixels");
    if (glState.boundTexture == 0)
        RefuseArgument(function, "upload into the default texture");
}

// Uploads the bound texture's one level from RGB bytes.
void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                  GLenum format, GLenum type, const GLvoid* pixels)
{
    CheckRgbUpload("glTexImage2D", target, internalFormat, width, height, format, type, pixels);
    if (level != 0 || border != 0)
        RefuseArgument("glTexImage2D", "level or border (only 0)");
    emscripten_glTexImage2D(target, 0, WEBGL_RGB8, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
}

// True when n is a power of two.
static bool PowerOfTwo(GLsizei n) { return n > 0 && (n & (n - 1)) == 0; }

// The next level of a mipmap chain: each texel the rounded mean of the (up to) four it covers.
static std::vector<GLubyte> HalveImage(const std::vector<GLubyte>& image, GLsizei width, GLsizei height)
{
    const GLsizei halfWidth = width > 1 ? width / 2 : 1;
    const GLsizei halfHeight = height > 1 ? height / 2 : 1;
    const GLsizei stepX = width > 1 ? 1 : 0;
    const GLsizei stepY = height > 1 ? 1 : 0;
    std::vector<GLubyte> half(static_cast<size_t>(halfWidth) * static_cast<size_t>(halfHeight) * 3);
    for (GLsizei y = 0; y < halfHeight; ++y)
        for (GLsizei x = 0; x < halfWidth; ++x)
            for (int c = 0; c < 3; ++c) {
                const GLsizei x0 = x * (stepX + 1), y0 = y * (stepY + 1);
                auto at = [&](GLsizei px, GLsizei py) {
                    return static_cast<unsigned>(image[(static_cast<size_t>(py) * width + px) * 3 + c]);
                };
                const unsigned sum = at(x0, y0) + at(x0 + stepX, y0) + at(x0, y0 + stepY) + at(x0 + stepX, y0 + stepY);
                half[(static_cast<size_t>(y) * halfWidth + x) * 3 + c] = static_cast<GLubyte>((sum + 2) / 4);
            }
    return half;
}

// Uploads the bound texture's whole mipmap chain, each level halving the one above, down to 1 x 1.
GLint gluBuild2DMipmaps(GLenum target, GLint internalFormat, GLsizei width, GLsizei height, GLenum format, GLenum type,
                        const void* pixels)
{
    CheckRgbUpload("gluBuild2DMipmaps", target, internalFormat, width, height, format, type, pixels);
    if (!PowerOfTwo(width) || !PowerOfTwo(height))
        RefuseArgument("gluBuild2DMipmaps", "size (only powers of two)");
    // the rows as the unpack alignment lays them out, packed tight for the levels below
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    const size_t stride = (rowBytes + glState.unpackAlignment - 1) / glState.unpackAlignment * glState.unpackAlignment;
    std::vector<GLubyte> level(rowBytes * static_cast<size_t>(height));
    for (GLsizei row = 0; row < height; ++row) {
        const GLubyte* source = static_cast<const GLubyte*>(pixels) + stride * static_cast<size_t>(row);
        std::copy(source, source + rowBytes, level.begin() + static_cast<ptrdiff_t>(rowBytes * row));
    }
    emscripten_glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (GLint index = 0;; ++index) {
        emscripten_glTexImage2D(GL_TEXTURE_2D, index, WEBGL_RGB8, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                                level.data());
        if (width == 1 && height == 1)
            break;
        level = HalveImage(level, width, height);
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
    }
    emscripten_glPixelStorei(GL_UNPACK_ALIGNMENT, glState.unpackAlignment);
    return 0;
}
