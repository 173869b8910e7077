// frame.cpp -- one frame of the scene: stencil mask, mirrored cube, blended floor, real cube and the sparkle schedule.
#include "scene/frame.h"

#include <GL/glu.h>

#include "scene/setup.h"
#include "scene/sparkles.h"
#include "textures/texture_load.h"

float approachOffset = -50.0f;
float cubeSpin = 0.0f;
int frameCount = 0;
int sparklePhase = 0;
const GLfloat floorMaterial[4] = {1.0f, 1.0f, 1.0f, 0.7f};

static const GLuint kAllStencilBits = 0xffffffffu;  // stencil mask with every bit set

// The cube's vertices in drawing order: four per face (front, back, top, bottom, right, left), each with its
// texture coordinate; every face winds counter-clockwise seen from outside. Kept by hand at one face a line.
// clang-format off
static const struct {
    GLfloat s, t;
    GLfloat x, y, z;
} kCubeVertices[24] = {
    {0, 0, -10, 10, 10},   {1, 0, 10, 10, 10},    {1, 1, 10, 30, 10},    {0, 1, -10, 30, 10},
    {1, 0, -10, 10, -10},  {1, 1, -10, 30, -10},  {0, 1, 10, 30, -10},   {0, 0, 10, 10, -10},
    {0, 1, -10, 30, -10},  {0, 0, -10, 30, 10},   {1, 0, 10, 30, 10},    {1, 1, 10, 30, -10},
    {1, 1, -10, 10, -10},  {0, 1, 10, 10, -10},   {0, 0, 10, 10, 10},    {1, 0, -10, 10, 10},
    {1, 0, 10, 10, -10},   {1, 1, 10, 30, -10},   {0, 1, 10, 30, 10},    {0, 0, 10, 10, 10},
    {0, 0, -10, 10, -10},  {1, 0, -10, 10, 10},   {1, 1, -10, 30, 10},   {0, 1, -10, 30, -10},
};
// clang-format on

// The floor's corners in drawing order with their texture coordinates: one copy of the texture covers it.
static const struct {
    GLfloat s, t;
    GLfloat x, y, z;
} kFloorCorners[4] = {
    {1, 1, 50, 0, -50},
    {0, 1, -50, 0, -50},
    {0, 0, -50, 0, 50},
    {1, 0, 50, 0, 50},
};

void DrawCube()
{
    glBindTexture(GL_TEXTURE_2D, sceneTextures[1]);
    glBegin(GL_QUADS);
    for (const auto& vertex : kCubeVertices) {
        glTexCoord2f(vertex.s, vertex.t);
        glVertex3f(vertex.x, vertex.y, vertex.z);
    }
    glEnd();
}

float StepApproach(float offset)
{
    offset = offset + 0.1f;
    if (offset > 20.0f)
        offset = 20.0f;
    return offset;
}

SparkleProgram ScheduleSparkles()
{
    if (frameCount == 1000) {
        ResetSparkles();
        sparklePhase = 1;
        return nullptr;
    }
    if (frameCount == 2000) {
        ResetSparkles();
        sparklePhase = 2;
        return nullptr;
    }
    if (frameCount == 3000) {
        ResetSparkles();
        sparklePhase = 0;
        frameCount = 0;
        return nullptr;
    }
    switch (sparklePhase) {
    case 0:
        return DrawSparklesSwirl;
    case 1:
        return DrawSparklesFan;
    case 2:
        return DrawSparklesDrift;
    default:
        return nullptr;
    }
}

// Draws the floor's outline into the stencil buffer only: its upward normal and corners, no texture coordinates.
static void DrawFloorMask()
{
    glBegin(GL_QUADS);
    glNormal3f(0.0f, 1.0f, 0.0f);
    for (const auto& corner : kFloorCorners)
        glVertex3f(corner.x, corner.y, corner.z);
    glEnd();
}

// Draws the textured floor with its upward normal.
static void DrawTexturedFloor()
{
    glBindTexture(GL_TEXTURE_2D, sceneTextures[0]);
    glBegin(GL_QUADS);
    glNormal3f(0.0f, 1.0f, 0.0f);
    for (const auto& corner : kFloorCorners) {
        glTexCoord2f(corner.s, corner.t);
        glVertex3f(corner.x, corner.y, corner.z);
    }
    glEnd();
}

bool RenderFrame()
{
    frameCount = frameCount + 1;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glLoadIdentity();
    gluLookAt(0.0, 50.0, 90.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    cubeSpin = cubeSpin + 0.2f;

    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, kAllStencilBits);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    approachOffset = StepApproach(approachOffset);
    glTranslatef(0.0f, 0.0f, approachOffset);
    DrawFloorMask();

    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilFunc(GL_EQUAL, 1, kAllStencilBits);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glPushMatrix();
    glScalef(1.0f, -1.0f, 1.0f);
    glTranslatef(0.0f, -9.9f, 0.0f);
    glRotatef(cubeSpin, 0.0f, 1.0f, 0.0f);
    DrawCube();
    glPopMatrix();

    glEnable(GL_BLEND);
    // The specular exponent keeps OpenGL's default of 0: at ten times full light no exponent would show.
    glMaterialfv(GL_FRONT, GL_SPECULAR, floorMaterial);
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, floorMaterial);
    DrawTexturedFloor();
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);

    glPushMatrix();
    glRotatef(cubeSpin, 0.0f, 1.0f, 0.0f);
    DrawCube();
    glPopMatrix();

    glPushMatrix();
    SparkleProgram program = ScheduleSparkles();
    if (program)
        program();
    glPopMatrix();
    return true;
}
