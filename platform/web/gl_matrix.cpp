// gl_matrix.cpp -- the GL subset's matrix stacks and GLU's projection and eye placement, in single precision as the
// fixed pipeline keeps its matrices.
//
// LIMITATIONS: the modelview and projection stacks only (no texture matrix), 32 entries each; no glLoadMatrix or
// glMultMatrix calls, only the ones the demo makes.
#include <GL/glu.h>

#include <cmath>

#include "platform/refusal.h"
#include "platform/web/gl_subset.h"

static const size_t kStackDepth = 32;  // entries each stack can hold, the modelview's depth in OpenGL 1.x

GlMatrix GlIdentity()
{
    GlMatrix identity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    return identity;
}

GlMatrix GlMultiply(const GlMatrix& a, const GlMatrix& b)
{
    GlMatrix product;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            GLfloat sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.m[k * 4 + row] * b.m[column * 4 + k];
            product.m[column * 4 + row] = sum;
        }
    return product;
}

void GlTransform(const GlMatrix& m, const GLfloat in[4], GLfloat out[4])
{
    GLfloat result[4];
    for (int row = 0; row < 4; ++row)
        result[row] = m.m[row] * in[0] + m.m[4 + row] * in[1] + m.m[8 + row] * in[2] + m.m[12 + row] * in[3];
    for (int row = 0; row < 4; ++row)
        out[row] = result[row];
}

// The stack that glMatrixMode chose.
static std::vector<GlMatrix>& CurrentStack()
{
    return glState.matrixMode == GL_PROJECTION ? glState.projection : glState.modelview;
}

GlMatrix& GlCurrentMatrix() { return CurrentStack().back(); }

void GlMultiplyCurrent(const GlMatrix& m) { GlCurrentMatrix() = GlMultiply(GlCurrentMatrix(), m); }

void glMatrixMode(GLenum mode)
{
    GlRequireContext("glMatrixMode");
    if (mode != GL_MODELVIEW && mode != GL_PROJECTION)
        RefuseArgument("glMatrixMode", "matrix mode (only GL_MODELVIEW and GL_PROJECTION)");
    glState.matrixMode = mode;
}

void glLoadIdentity()
{
    GlRequireContext("glLoadIdentity");
    GlCurrentMatrix() = GlIdentity();
}

void glPushMatrix()
{
    GlRequireContext("glPushMatrix");
    std::vector<GlMatrix>& stack = CurrentStack();
    if (stack.size() >= kStackDepth)
        RefuseArgument("glPushMatrix", "push beyond the stack's depth");
    stack.push_back(stack.back());
}

void glPopMatrix()
{
    GlRequireContext("glPopMatrix");
    std::vector<GlMatrix>& stack = CurrentStack();
    if (stack.size() <= 1)
        RefuseArgument("glPopMatrix", "pop of the stack's last matrix");
    stack.pop_back();
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z)
{
    GlRequireContext("glTranslatef");
    GlMatrix move = GlIdentity();
    move.m[12] = x;
    move.m[13] = y;
    move.m[14] = z;
    GlMultiplyCurrent(move);
}

void glScalef(GLfloat x, GLfloat y, GLfloat z)
{
    GlRequireContext("glScalef");
    GlMatrix scale = GlIdentity();
    scale.m[0] = x;
    scale.m[5] = y;
    scale.m[10] = z;
    GlMultiplyCurrent(scale);
}

// The rotation by `angle` degrees about the axis (x, y, z), counter-clockwise looking down the axis.
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z)
{
    GlRequireContext("glRotatef");
    const GLfloat length = std::sqrt(x * x + y * y + z * z);
    if (length == 0)
        return;
    x /= length;
    y /= length;
    z /= length;
    const double radians = static_cast<double>(angle) * M_PI / 180.0;
    const GLfloat s = static_cast<GLfloat>(std::sin(radians));
    const GLfloat c = static_cast<GLfloat>(std::cos(radians));
    const GLfloat k = 1 - c;
    GlMatrix turn = {{x * x * k + c, y * x * k + z * s, x * z * k - y * s, 0,  //
                      x * y * k - z * s, y * y * k + c, y * z * k + x * s, 0,  //
                      x * z * k + y * s, y * z * k - x * s, z * z * k + c, 0,  //
                      0, 0, 0, 1}};
    GlMultiplyCurrent(turn);
}

// Multiplies by the perspective projection of the vertical field of view (degrees) and aspect between the two planes.
void gluPerspective(GLdouble fieldOfViewY, GLdouble aspect, GLdouble zNear, GLdouble zFar)
{
    GlRequireContext("gluPerspective");
    const double half = fieldOfViewY / 2 * M_PI / 180;
    const double depth = zFar - zNear;
    const double sine = std::sin(half);
    if (depth == 0 || sine == 0 || aspect == 0)
        return;
    const double cotangent = std::cos(half) / sine;
    GlMatrix projection = {};
    projection.m[0] = static_cast<GLfloat>(cotangent / aspect);
    projection.m[5] = static_cast<GLfloat>(cotangent);
    projection.m[10] = static_cast<GLfloat>(-(zFar + zNear) / depth);
    projection.m[11] = -1;
    projection.m[14] = static_cast<GLfloat>(-2 * zNear * zFar / depth);
    GlMultiplyCurrent(projection);
}

// Makes a three-vector one unit long (left as it is when it has no length).
static void Normalise(GLfloat v[3])
{
    const GLfloat length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length == 0)
        return;
    for (int i = 0; i < 3; ++i)
        v[i] /= length;
}

// out = a x b.
static void Cross(const GLfloat a[3], const GLfloat b[3], GLfloat out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// Multiplies by the view from the eye towards the centre with the given up direction.
void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centreX, GLdouble centreY, GLdouble centreZ,
               GLdouble upX, GLdouble upY, GLdouble upZ)
{
    GlRequireContext("gluLookAt");
    GLfloat forward[3] = {static_cast<GLfloat>(centreX - eyeX), static_cast<GLfloat>(centreY - eyeY),
                          static_cast<GLfloat>(centreZ - eyeZ)};
    GLfloat up[3] = {static_cast<GLfloat>(upX), static_cast<GLfloat>(upY), static_cast<GLfloat>(upZ)};
    GLfloat side[3];
    Normalise(forward);
    Cross(forward, up, side);
    Normalise(side);
    Cross(side, forward, up);
    GlMatrix view = GlIdentity();
    for (int i = 0; i < 3; ++i) {
        view.m[i * 4 + 0] = side[i];
        view.m[i * 4 + 1] = up[i];
        view.m[i * 4 + 2] = -forward[i];
    }
    GlMultiplyCurrent(view);
    GlMatrix move = GlIdentity();
    move.m[12] = static_cast<GLfloat>(-eyeX);
    move.m[13] = static_cast<GLfloat>(-eyeY);
    move.m[14] = static_cast<GLfloat>(-eyeZ);
    GlMultiplyCurrent(move);
}
