// frame.cpp -- one frame of the scene (placeholder until the scene lands: clears the picture).
#include "scene/frame.h"

#include <GL/gl.h>

// Clears the back buffer.
bool RenderFrame()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    return true;
}
