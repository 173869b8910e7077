// gl.h -- the web's OpenGL 1.x: only the calls, types and values that the demo's scene makes, nothing else.
#pragma once

// Gives the scene the fixed-function OpenGL names that the subset carries out itself over WebGL 2.
// Calls leave matrices, light, material and texture settings in glState, and vertices become
// triangles drawn by a shader program. A context has to be made current before the calls are used.
// The constants keep OpenGL's standard values, so the texture calls can pass them to WebGL
// unchanged.
typedef unsigned int GLenum;
typedef unsigned char GLboolean;
typedef unsigned int GLbitfield;
typedef void GLvoid;
typedef int GLint;
typedef int GLsizei;
typedef unsigned int GLuint;
typedef unsigned char GLubyte;
typedef float GLfloat;
typedef float GLclampf;
typedef double GLdouble;
typedef double GLclampd;

#define GL_FALSE 0
#define GL_TRUE 1

#define GL_ONE 1
#define GL_SRC_ALPHA 0x0302
#define GL_ONE_MINUS_SRC_ALPHA 0x0303

#define GL_EQUAL 0x0202
#define GL_LEQUAL 0x0203
#define GL_ALWAYS 0x0207

// WebGL has no quad primitive, so corners gather in glState.quadCorners and are drawn as
// triangles.
#define GL_QUADS 0x0007

#define GL_FRONT 0x0404

#define GL_LIGHTING 0x0B50
#define GL_DEPTH_TEST 0x0B71
#define GL_STENCIL_TEST 0x0B90
#define GL_BLEND 0x0BE2
#define GL_TEXTURE_2D 0x0DE1
#define GL_LIGHT0 0x4000

#define GL_PERSPECTIVE_CORRECTION_HINT 0x0C50
#define GL_NICEST 0x1102

// With alignment 4, a row of two RGB texels holds 6 bytes but the next row starts at byte 8.
#define GL_UNPACK_ALIGNMENT 0x0CF5

#define GL_AMBIENT 0x1200
#define GL_DIFFUSE 0x1201
#define GL_SPECULAR 0x1202
#define GL_POSITION 0x1203
#define GL_AMBIENT_AND_DIFFUSE 0x1602

#define GL_UNSIGNED_BYTE 0x1401

#define GL_MODELVIEW 0x1700
#define GL_PROJECTION 0x1701

#define GL_RGB 0x1907

#define GL_SMOOTH 0x1D01

#define GL_KEEP 0x1E00
#define GL_REPLACE 0x1E01

#define GL_LINEAR 0x2601
// A texture with only level 0 needs GL_LINEAR set for minifying, because OpenGL's default filter
// expects a full mipmap chain.
#define GL_TEXTURE_MAG_FILTER 0x2800
#define GL_TEXTURE_MIN_FILTER 0x2801

#define GL_DEPTH_BUFFER_BIT 0x00000100
#define GL_STENCIL_BUFFER_BIT 0x00000400
#define GL_COLOR_BUFFER_BIT 0x00004000
#define GL_LIST_BIT 0x00020000

// fixed state, clearing and the fragment tests
void glEnable(GLenum capability);
void glDisable(GLenum capability);
void glHint(GLenum target, GLenum mode);
void glShadeModel(GLenum mode);
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
void glClear(GLbitfield mask);
void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha);
void glClearDepth(GLclampd depth);
void glColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha);
void glDepthMask(GLboolean flag);
void glDepthFunc(GLenum function);
void glBlendFunc(GLenum source, GLenum destination);
void glStencilFunc(GLenum function, GLint reference, GLuint mask);
void glStencilOp(GLenum fail, GLenum depthFail, GLenum depthPass);

// matrices
void glMatrixMode(GLenum mode);
void glLoadIdentity(void);
void glPushMatrix(void);
void glPopMatrix(void);
// Matrix calls multiply on the right, so the last one reaches the vertex first: translate by 3,
// then scale by 2, takes x = 1 to 5.
void glTranslatef(GLfloat x, GLfloat y, GLfloat z);
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
void glScalef(GLfloat x, GLfloat y, GLfloat z);

// light and material
void glLightfv(GLenum light, GLenum name, const GLfloat* values);
void glMaterialfv(GLenum face, GLenum name, const GLfloat* values);

// immediate mode
void glBegin(GLenum mode);
void glEnd(void);
void glVertex3f(GLfloat x, GLfloat y, GLfloat z);
// Lighting uses the current normal, so set it before the vertices it belongs to.
void glNormal3f(GLfloat x, GLfloat y, GLfloat z);
void glColor3f(GLfloat red, GLfloat green, GLfloat blue);
void glTexCoord2f(GLfloat s, GLfloat t);

// textures
void glGenTextures(GLsizei count, GLuint* textures);
void glBindTexture(GLenum target, GLuint texture);
void glTexParameteri(GLenum target, GLenum name, GLint value);
void glPixelStorei(GLenum name, GLint value);
// Needs a nonzero bound texture and sides from 1 to 4096.
void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                  GLenum format, GLenum type, const GLvoid* pixels);

// the raster position, display lists and the attribute stack
void glRasterPos2f(GLfloat x, GLfloat y);
GLuint glGenLists(GLsizei range);
void glDeleteLists(GLuint list, GLsizei range);
void glListBase(GLuint base);
// Each value is added to the list base: base 1000 and byte 65 call list 1065.
void glCallLists(GLsizei count, GLenum type, const GLvoid* lists);
void glPushAttrib(GLbitfield mask);
void glPopAttrib(void);
