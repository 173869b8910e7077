// gl_draw.cpp -- the GL subset's immediate mode: per-vertex lighting as the fixed pipeline computes it, quads cut
// into triangles, and each glBegin block drawn through one vertex buffer.
//
// LIMITATIONS: GL_QUADS only; within a block only glVertex3f, glNormal3f, glColor3f and glTexCoord2f; no colour
// material, no normalising of normals; texturing modulates an RGB texture.
#include <algorithm>
#include <cmath>

#include "platform/refusal.h"
#include "platform/web/gl_subset.h"
#include "platform/web/webgl.h"

// The product of the projection and modelview matrices, fixed for the glBegin block being drawn.
static GlMatrix blockTransform;

// The upper 3 x 3 of a matrix inverted, row by row; the identity for a singular one.
static void InvertUpper3(const GlMatrix& m, GLfloat inverse[3][3])
{
    const GLfloat a = m.m[0], b = m.m[4], c = m.m[8];
    const GLfloat d = m.m[1], e = m.m[5], f = m.m[9];
    const GLfloat g = m.m[2], h = m.m[6], i = m.m[10];
    const GLfloat det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    if (det == 0) {
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                inverse[r][k] = r == k ? 1.0f : 0.0f;
        return;
    }
    const GLfloat s = 1 / det;
    inverse[0][0] = (e * i - f * h) * s;
    inverse[0][1] = (c * h - b * i) * s;
    inverse[0][2] = (b * f - c * e) * s;
    inverse[1][0] = (f * g - d * i) * s;
    inverse[1][1] = (a * i - c * g) * s;
    inverse[1][2] = (c * d - a * f) * s;
    inverse[2][0] = (d * h - e * g) * s;
    inverse[2][1] = (b * g - a * h) * s;
    inverse[2][2] = (a * e - b * d) * s;
}

// The current normal in eye space: the normal times the inverse of the modelview's upper 3 x 3.
static void EyeNormal(GLfloat normal[3])
{
    GLfloat inverse[3][3];
    InvertUpper3(glState.modelview.back(), inverse);
    for (int j = 0; j < 3; ++j)
        normal[j] = glState.normal[0] * inverse[0][j] + glState.normal[1] * inverse[1][j] +
                    glState.normal[2] * inverse[2][j];
}

// a . b of three-vectors.
static GLfloat Dot(const GLfloat a[3], const GLfloat b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void GlLightPoint(const GLfloat eye[4], GLfloat colour[4])
{
    if (!glState.lighting) {
        for (int c = 0; c < 4; ++c)
            colour[c] = std::min(std::max(glState.colour[c], 0.0f), 1.0f);
        return;
    }
    GLfloat lit[3];
    for (int c = 0; c < 3; ++c)
        lit[c] = glState.materialEmission[c] + glState.globalAmbient[c] * glState.materialAmbient[c];
    if (glState.light0) {
        GLfloat normal[3];
        EyeNormal(normal);
        const GLfloat* light = glState.lightPosition;
        GLfloat toLight[3];
        for (int c = 0; c < 3; ++c)
            toLight[c] = light[3] != 0 ? light[c] - eye[c] : light[c];
        const GLfloat length = std::sqrt(Dot(toLight, toLight));
        if (length > 0)
            for (int c = 0; c < 3; ++c)
                toLight[c] /= length;
        const GLfloat facing = Dot(normal, toLight);
        const GLfloat diffuse = std::max(facing, 0.0f);
        GLfloat specular = 0;
        if (facing > 0) {
            // the infinite viewer: the half vector between the light and the z axis
            GLfloat half[3] = {toLight[0], toLight[1], toLight[2] + 1};
            const GLfloat halfLength = std::sqrt(Dot(half, half));
            if (halfLength > 0)
                for (int c = 0; c < 3; ++c)
                    half[c] /= halfLength;
            specular = std::pow(std::max(Dot(normal, half), 0.0f), glState.materialShininess);
        }
        for (int c = 0; c < 3; ++c)
            lit[c] += glState.lightAmbient[c] * glState.materialAmbient[c] +
                      diffuse * glState.lightDiffuse[c] * glState.materialDiffuse[c] +
                      specular * glState.lightSpecular[c] * glState.materialSpecular[c];
    }
    for (int c = 0; c < 3; ++c)
        colour[c] = std::min(std::max(lit[c], 0.0f), 1.0f);
    colour[3] = std::min(std::max(glState.materialDiffuse[3], 0.0f), 1.0f);
}

void GlDrawTriangles(const std::vector<GlVertex>& vertices)
{
    if (vertices.empty())
        return;
    emscripten_glUseProgram(glState.sceneProgram);
    emscripten_glUniform1i(glState.sceneTextured, glState.texturing && glState.boundTexture != 0);
    emscripten_glUniform1i(glState.sceneTexture, 0);
    emscripten_glBindBuffer(WEBGL_ARRAY_BUFFER, glState.vertexBuffer);
    emscripten_glBufferData(WEBGL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GlVertex)),
                            vertices.data(), WEBGL_STREAM_DRAW);
    emscripten_glDrawArrays(WEBGL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
}

// Starts a block of quads under the matrices of this moment.
void glBegin(GLenum mode)
{
    GlRequireContext("glBegin");
    if (mode != GL_QUADS)
        RefuseArgument("glBegin", "primitive (only GL_QUADS)");
    glState.inBegin = true;
    glState.quadCorners.clear();
    blockTransform = GlMultiply(glState.projection.back(), glState.modelview.back());
}

// The corners of each quad in the order of its two triangles: the quad's diagonal from its second to its fourth
// corner, as Mesa cuts a quad whose last vertex provokes.
static const int kQuadTriangles[6] = {0, 1, 3, 1, 2, 3};

// Cuts the block's quads into triangles and draws them.
void glEnd()
{
    if (!glState.live || !glState.inBegin)
        RefuseArgument("glEnd", "call without glBegin");
    glState.inBegin = false;
    std::vector<GlVertex> triangles;
    const size_t quads = glState.quadCorners.size() / 4;  // a last, incomplete quad draws nothing
    triangles.reserve(quads * 6);
    for (size_t q = 0; q < quads; ++q)
        for (int corner : kQuadTriangles)
            triangles.push_back(glState.quadCorners[q * 4 + static_cast<size_t>(corner)]);
    GlDrawTriangles(triangles);
    glState.quadCorners.clear();
}

// Adds a vertex: its clip position and its colour (lit with the current normal) now, as the fixed pipeline does.
void glVertex3f(GLfloat x, GLfloat y, GLfloat z)
{
    if (!glState.live || !glState.inBegin)
        RefuseArgument("glVertex3f", "vertex outside glBegin and glEnd");
    const GLfloat object[4] = {x, y, z, 1};
    GlVertex vertex;
    GLfloat eye[4];
    GlTransform(glState.modelview.back(), object, eye);
    GlTransform(blockTransform, object, vertex.clip);
    GlLightPoint(eye, vertex.colour);
    vertex.texCoord[0] = glState.texCoord[0];
    vertex.texCoord[1] = glState.texCoord[1];
    glState.quadCorners.push_back(vertex);
}

void glNormal3f(GLfloat x, GLfloat y, GLfloat z)
{
    if (!glState.live)
        RefuseArgument("glNormal3f", "call without a current rendering context");
    glState.normal[0] = x;
    glState.normal[1] = y;
    glState.normal[2] = z;
}

void glColor3f(GLfloat red, GLfloat green, GLfloat blue)
{
    if (!glState.live)
        RefuseArgument("glColor3f", "call without a current rendering context");
    glState.colour[0] = red;
    glState.colour[1] = green;
    glState.colour[2] = blue;
    glState.colour[3] = 1;
}

void glTexCoord2f(GLfloat s, GLfloat t)
{
    if (!glState.live)
        RefuseArgument("glTexCoord2f", "call without a current rendering context");
    glState.texCoord[0] = s;
    glState.texCoord[1] = t;
}
