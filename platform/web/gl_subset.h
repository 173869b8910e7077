// gl_subset.h -- what the files of the web's GL subset share: its state, the matrix and lighting helpers, the drawing.
#pragma once

#include <GL/gl.h>

#include <map>
#include <vector>

// A 4 x 4 matrix, column by column as OpenGL keeps it.
struct GlMatrix {
    GLfloat m[16];
};

// One vertex as the subset hands it to WebGL: clip position, lit or current colour, texture coordinate.
struct GlVertex {
    GLfloat clip[4];
    GLfloat colour[4];
    GLfloat texCoord[2];
};

// One display list: empty, or a bitmap drawn at the raster position (glBitmap's arguments, its bits as a texture).
struct GlList {
    bool hasBitmap;
    GLsizei width, height;
    GLfloat xOrigin, yOrigin, xMove, yMove;
    GLuint bitsTexture;
};

// The state of the one rendering context, reset when a context is made.
struct GlSubsetState {
    bool live;  // a context is current; calls without one are refused
    std::vector<GlMatrix> modelview, projection;
    GLenum matrixMode;
    GLint viewport[4];
    bool lighting, light0, texturing;
    GLfloat normal[3], colour[4], texCoord[2];
    GLfloat lightAmbient[4], lightDiffuse[4], lightSpecular[4], lightPosition[4];  // the position in eye space
    GLfloat globalAmbient[4];
    GLfloat materialAmbient[4], materialDiffuse[4], materialSpecular[4], materialEmission[4], materialShininess;
    GLuint boundTexture;
    GLint unpackAlignment;         // bytes each pixel row of an upload starts on
    std::vector<GLuint> textures;  // every texture made in this context
    bool inBegin;
    std::vector<GlVertex> quadCorners;  // the glBegin block's vertices so far
    bool rasterValid;
    GLfloat rasterWindow[3], rasterColour[4], rasterTexCoord[2];
    std::map<GLuint, GlList> lists;
    GLuint listBase;
    std::vector<GLuint> listBaseStack;  // glPushAttrib(GL_LIST_BIT) saves the list base here
    GLuint sceneProgram, bitmapProgram, vertexBuffer;
    GLint sceneTextured, sceneTexture, bitmapTextured, bitmapTexture, bitmapBits, bitmapRasterTexCoord;
};

extern GlSubsetState glState;  // the subset's state

// Refuses a call made while no context is current or inside glBegin/glEnd where it is not allowed.
void GlRequireContext(const char* function);

// Makes the subset's state, programs and buffer for a context just made current on the canvas.
void GlSubsetStart();
// Releases every object the subset made for the context (programs, buffer, textures, lists' bitmaps).
void GlSubsetStop();

// The matrix on top of the current stack.
GlMatrix& GlCurrentMatrix();
// product = a x b.
GlMatrix GlMultiply(const GlMatrix& a, const GlMatrix& b);
// Multiplies the current matrix by m on the right, as glMultMatrix does.
void GlMultiplyCurrent(const GlMatrix& m);
// The identity.
GlMatrix GlIdentity();
// out = m x (x, y, z, w).
void GlTransform(const GlMatrix& m, const GLfloat in[4], GLfloat out[4]);
// The colour that the fixed pipeline gives a point at eye position `eye` with the current normal: lit by light 0
// under the current material while lighting is on, else the current colour.
void GlLightPoint(const GLfloat eye[4], GLfloat colour[4]);
// Draws triangles of vertices with the scene program (textured by the bound texture while texturing is on).
void GlDrawTriangles(const std::vector<GlVertex>& vertices);
// Draws the bitmap of a list at the current raster position and advances it.
void GlDrawBitmap(const GlList& list);
// Makes list `list` hold one bitmap, as glNewList, glBitmap and glEndList would: bits are rows bottom first, most
// significant bit leftmost, each row padded to whole bytes.
void GlCompileBitmapList(GLuint list, GLsizei width, GLsizei height, GLfloat xOrigin, GLfloat yOrigin, GLfloat xMove,
                         GLfloat yMove, const GLubyte* bits);
