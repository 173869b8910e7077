// setup.cpp -- the one-time OpenGL state of a new rendering context (placeholder until the scene lands).
#include "scene/setup.h"

const GLfloat lightPosition[4] = {0.0f, 60.0f, 0.0f, 1.0f};
const GLfloat lightAmbient[4] = {0.5f, 0.5f, 0.5f, 1.0f};
const GLfloat lightDiffuse[4] = {10.0f, 10.0f, 10.0f, 1.0f};
const GLfloat lightSpecular[4] = {10.0f, 10.0f, 10.0f, 1.0f};

// Sets the clear state of the new context.
bool SetUpScene()
{
    glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
    glClearDepth(1.0);
    return true;
}
