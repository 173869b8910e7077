// webgl.h -- the WebGL calls that the web's GL subset draws with (emscripten's own names for them), and their values.
#pragma once

#include <GL/gl.h>

#include <cstddef>

typedef char GLchar;
// Signed and as wide as a pointer, so a byte count computed from a `size_t` changes sign type on
// its way in.
typedef ptrdiff_t GLsizeiptr;

#define WEBGL_TRIANGLES 0x0004
#define WEBGL_FLOAT 0x1406
#define WEBGL_RED 0x1903
#define WEBGL_NEAREST 0x2600
#define WEBGL_TEXTURE_WRAP_S 0x2802
#define WEBGL_TEXTURE_WRAP_T 0x2803
#define WEBGL_RGB8 0x8051
#define WEBGL_CLAMP_TO_EDGE 0x812F
#define WEBGL_R8 0x8229
// Texture units count up from this value, so unit 1 is 0x84C0 + 1 = 0x84C1; a sampler uniform
// takes the bare number 1 instead.
#define WEBGL_TEXTURE0 0x84C0
#define WEBGL_ARRAY_BUFFER 0x8892
#define WEBGL_STREAM_DRAW 0x88E0
#define WEBGL_FRAGMENT_SHADER 0x8B30
#define WEBGL_VERTEX_SHADER 0x8B31
#define WEBGL_COMPILE_STATUS 0x8B81
#define WEBGL_LINK_STATUS 0x8B82

extern "C" {
// C linkage leaves these names unmangled, so each must match emscripten's own symbol exactly or
// the program fails to link.
void emscripten_glEnable(GLenum capability);
void emscripten_glDisable(GLenum capability);
void emscripten_glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
// The clear obeys the colour and depth masks: with `emscripten_glDepthMask(0)` in force the depth
// buffer keeps its old values.
void emscripten_glClear(GLbitfield mask);
void emscripten_glClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
void emscripten_glClearDepthf(GLfloat depth);
void emscripten_glColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha);
void emscripten_glDepthMask(GLboolean flag);
void emscripten_glDepthFunc(GLenum function);
void emscripten_glBlendFunc(GLenum source, GLenum destination);
void emscripten_glStencilFunc(GLenum function, GLint reference, GLuint mask);
void emscripten_glStencilOp(GLenum fail, GLenum depthFail, GLenum depthPass);
void emscripten_glGenTextures(GLsizei count, GLuint* textures);
void emscripten_glDeleteTextures(GLsizei count, const GLuint* textures);
void emscripten_glBindTexture(GLenum target, GLuint texture);
void emscripten_glActiveTexture(GLenum unit);
void emscripten_glTexParameteri(GLenum target, GLenum name, GLint value);
// Rows are read at 4-byte alignment by default, so a one-byte-per-pixel image 5 wide is taken as 8
// bytes a row unless the unpack alignment is set to 1.
void emscripten_glPixelStorei(GLenum name, GLint value);
void emscripten_glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                             GLint border, GLenum format, GLenum type, const void* pixels);
GLuint emscripten_glCreateShader(GLenum kind);
// With null `lengths`, each text must end in a null character.
void emscripten_glShaderSource(GLuint shader, GLsizei count, const GLchar* const* texts, const GLint* lengths);
void emscripten_glCompileShader(GLuint shader);
void emscripten_glGetShaderiv(GLuint shader, GLenum name, GLint* value);
void emscripten_glGetShaderInfoLog(GLuint shader, GLsizei size, GLsizei* length, GLchar* log);
void emscripten_glDeleteShader(GLuint shader);
GLuint emscripten_glCreateProgram(void);
void emscripten_glAttachShader(GLuint program, GLuint shader);
// Takes effect only at the next link, so it has to come before `emscripten_glLinkProgram`.
void emscripten_glBindAttribLocation(GLuint program, GLuint index, const GLchar* name);
void emscripten_glLinkProgram(GLuint program);
void emscripten_glGetProgramiv(GLuint program, GLenum name, GLint* value);
void emscripten_glUseProgram(GLuint program);
void emscripten_glDeleteProgram(GLuint program);
// Gives -1 for a name that is not an active uniform, and the uniform setters silently ignore -1.
GLint emscripten_glGetUniformLocation(GLuint program, const GLchar* name);
// The uniform setters act on the program in use, so `emscripten_glUseProgram` comes first.
void emscripten_glUniform1i(GLint location, GLint value);
void emscripten_glUniform2f(GLint location, GLfloat x, GLfloat y);
void emscripten_glGenBuffers(GLsizei count, GLuint* buffers);
void emscripten_glDeleteBuffers(GLsizei count, const GLuint* buffers);
void emscripten_glBindBuffer(GLenum target, GLuint buffer);
void emscripten_glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage);
// `offset` is a byte offset into the buffer bound to WEBGL_ARRAY_BUFFER at this call, cast to a
// pointer; binding another buffer later does not change the attribute's source.
void emscripten_glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalised, GLsizei stride,
                                      const void* offset);
void emscripten_glEnableVertexAttribArray(GLuint index);
// `count` is in vertices, not triangles: two separate triangles need 6.
void emscripten_glDrawArrays(GLenum mode, GLint first, GLsizei count);
}
