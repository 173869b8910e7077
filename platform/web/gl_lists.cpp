// gl_lists.cpp -- the GL subset's raster position, display lists of bitmaps (the caption's glyphs), and the
// attribute stack for the list base.
//
// LIMITATIONS: a list holds nothing or one bitmap (compiled by the font calls, there is no glNewList); glCallLists
// with unsigned bytes only; glPushAttrib saves GL_LIST_BIT only, 16 deep.
#include <cmath>
#include <vector>

#include "platform/refusal.h"
#include "platform/web/gl_subset.h"
#include "platform/web/webgl.h"

static const size_t kAttribStackDepth = 16;  // glPushAttrib's depth, as OpenGL 1.x guarantees

// Sets the raster position: the point through both matrices into the window, lit (or coloured) as a vertex would be,
// with the current texture coordinate; outside the view volume it is invalid.
void glRasterPos2f(GLfloat x, GLfloat y)
{
    GlRequireContext("glRasterPos2f");
    const GLfloat object[4] = {x, y, 0, 1};
    GLfloat eye[4], clip[4];
    GlTransform(glState.modelview.back(), object, eye);
    GlTransform(glState.projection.back(), eye, clip);
    const GLfloat w = clip[3];
    glState.rasterValid = w > 0 && std::fabs(clip[0]) <= w && std::fabs(clip[1]) <= w && std::fabs(clip[2]) <= w;
    if (!glState.rasterValid)
        return;
    const GLint* view = glState.viewport;
    glState.rasterWindow[0] = view[0] + (clip[0] / w + 1) * 0.5f * view[2];
    glState.rasterWindow[1] = view[1] + (clip[1] / w + 1) * 0.5f * view[3];
    glState.rasterWindow[2] = (clip[2] / w + 1) * 0.5f;
    GlLightPoint(eye, glState.rasterColour);
    glState.rasterTexCoord[0] = glState.texCoord[0];
    glState.rasterTexCoord[1] = glState.texCoord[1];
}

void GlCompileBitmapList(GLuint list, GLsizei width, GLsizei height, GLfloat xOrigin, GLfloat yOrigin, GLfloat xMove,
                         GLfloat yMove, const GLubyte* bits)
{
    GlList& entry = glState.lists[list];
    if (entry.hasBitmap)
        emscripten_glDeleteTextures(1, &entry.bitsTexture);
    entry = GlList{width > 0 && height > 0, width, height, xOrigin, yOrigin, xMove, yMove, 0};
    if (!entry.hasBitmap)
        return;
    // one byte per pixel, 255 where the bit is set
    const GLsizei rowBytes = (width + 7) / 8;
    std::vector<GLubyte> texels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (GLsizei row = 0; row < height; ++row)
        for (GLsizei column = 0; column < width; ++column) {
            const GLubyte byte = bits[row * rowBytes + column / 8];
            texels[static_cast<size_t>(row) * width + column] = (byte >> (7 - column % 8)) & 1 ? 255 : 0;
        }
    emscripten_glGenTextures(1, &entry.bitsTexture);
    emscripten_glActiveTexture(WEBGL_TEXTURE0 + 1);
    emscripten_glBindTexture(GL_TEXTURE_2D, entry.bitsTexture);
    emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, WEBGL_NEAREST);
    emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, WEBGL_NEAREST);
    emscripten_glTexParameteri(GL_TEXTURE_2D, WEBGL_TEXTURE_WRAP_S, WEBGL_CLAMP_TO_EDGE);
    emscripten_glTexParameteri(GL_TEXTURE_2D, WEBGL_TEXTURE_WRAP_T, WEBGL_CLAMP_TO_EDGE);
    emscripten_glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    emscripten_glTexImage2D(GL_TEXTURE_2D, 0, WEBGL_R8, width, height, 0, WEBGL_RED, GL_UNSIGNED_BYTE, texels.data());
    emscripten_glPixelStorei(GL_UNPACK_ALIGNMENT, glState.unpackAlignment);
    emscripten_glActiveTexture(WEBGL_TEXTURE0);
}

// The clip position of a point of the window, at the raster position's depth.
static void WindowToClip(GLfloat x, GLfloat y, GlVertex* vertex)
{
    const GLint* view = glState.viewport;
    vertex->clip[0] = (x - view[0]) / view[2] * 2 - 1;
    vertex->clip[1] = (y - view[1]) / view[3] * 2 - 1;
    vertex->clip[2] = glState.rasterWindow[2] * 2 - 1;
    vertex->clip[3] = 1;
}

void GlDrawBitmap(const GlList& list)
{
    if (!glState.rasterValid)
        return;
    if (list.hasBitmap && glState.viewport[2] > 0 && glState.viewport[3] > 0) {
        // the bitmap's lower left pixel, as glBitmap places it
        const GLfloat left = std::floor(glState.rasterWindow[0] - list.xOrigin);
        const GLfloat bottom = std::floor(glState.rasterWindow[1] - list.yOrigin);
        const GLfloat corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        GlVertex quad[4];
        for (int k = 0; k < 4; ++k) {
            WindowToClip(left + corners[k][0] * list.width, bottom + corners[k][1] * list.height, &quad[k]);
            for (int c = 0; c < 4; ++c)
                quad[k].colour[c] = glState.rasterColour[c];
            quad[k].texCoord[0] = corners[k][0];
            quad[k].texCoord[1] = corners[k][1];
        }
        const std::vector<GlVertex> triangles = {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]};
        emscripten_glUseProgram(glState.bitmapProgram);
        emscripten_glUniform1i(glState.bitmapTextured, glState.texturing && glState.boundTexture != 0);
        emscripten_glUniform1i(glState.bitmapTexture, 0);
        emscripten_glUniform1i(glState.bitmapBits, 1);
        emscripten_glUniform2f(glState.bitmapRasterTexCoord, glState.rasterTexCoord[0], glState.rasterTexCoord[1]);
        emscripten_glActiveTexture(WEBGL_TEXTURE0 + 1);
        emscripten_glBindTexture(GL_TEXTURE_2D, list.bitsTexture);
        emscripten_glActiveTexture(WEBGL_TEXTURE0);
        emscripten_glBindBuffer(WEBGL_ARRAY_BUFFER, glState.vertexBuffer);
        emscripten_glBufferData(WEBGL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(GlVertex)),
                                triangles.data(), WEBGL_STREAM_DRAW);
        emscripten_glDrawArrays(WEBGL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size()));
    }
    glState.rasterWindow[0] += list.xMove;
    glState.rasterWindow[1] += list.yMove;
}

// Reserves `range` unused list names in a row, each an empty list, and gives the first.
GLuint glGenLists(GLsizei range)
{
    GlRequireContext("glGenLists");
    if (range <= 0)
        RefuseArgument("glGenLists", "range");
    GLuint first = 1;
    for (GLuint name = first; name < first + static_cast<GLuint>(range); ++name)
        if (glState.lists.count(name))
            first = name + 1;  // the range starts after the list in the way
    for (GLsizei k = 0; k < range; ++k)
        glState.lists[first + k] = GlList{};
    return first;
}

// Deletes the lists of the range that exist, with their bitmaps.
void glDeleteLists(GLuint list, GLsizei range)
{
    GlRequireContext("glDeleteLists");
    if (range < 0)
        RefuseArgument("glDeleteLists", "range");
    for (GLsizei k = 0; k < range; ++k) {
        auto entry = glState.lists.find(list + k);
        if (entry == glState.lists.end())
            continue;
        if (entry->second.hasBitmap)
            emscripten_glDeleteTextures(1, &entry->second.bitsTexture);
        glState.lists.erase(entry);
    }
}

void glListBase(GLuint base)
{
    GlRequireContext("glListBase");
    glState.listBase = base;
}

// Runs the lists named by the bytes, each offset by the list base; names without a list are passed over.
void glCallLists(GLsizei count, GLenum type, const GLvoid* lists)
{
    GlRequireContext("glCallLists");
    if (type != GL_UNSIGNED_BYTE)
        RefuseArgument("glCallLists", "list type (only GL_UNSIGNED_BYTE)");
    if (count < 0 || (count > 0 && !lists))
        RefuseArgument("glCallLists", "count or null lists");
    const GLubyte* names = static_cast<const GLubyte*>(lists);
    for (GLsizei k = 0; k < count; ++k) {
        auto entry = glState.lists.find(glState.listBase + names[k]);
        if (entry != glState.lists.end())
            GlDrawBitmap(entry->second);
    }
}

// Saves the list base.
void glPushAttrib(GLbitfield mask)
{
    GlRequireContext("glPushAttrib");
    if (mask != GL_LIST_BIT)
        RefuseArgument("glPushAttrib", "attribute group (only GL_LIST_BIT)");
    if (glState.listBaseStack.size() >= kAttribStackDepth)
        RefuseArgument("glPushAttrib", "push beyond the stack's depth");
    glState.listBaseStack.push_back(glState.listBase);
}

// Puts back the list base saved last.
void glPopAttrib()
{
    GlRequireContext("glPopAttrib");
    if (glState.listBaseStack.empty())
        RefuseArgument("glPopAttrib", "pop of an empty attribute stack");
    glState.listBase = glState.listBaseStack.back();
    glState.listBaseStack.pop_back();
}
