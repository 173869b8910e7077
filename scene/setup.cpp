// setup.cpp -- the one-time OpenGL state of a new rendering context: textures, fixed state, light 0, sparkles, font.
#include "scene/setup.h"

#include "data/data_files.h"
#include "scene/caption.h"
#include "scene/sparkles.h"
#include "textures/texture_load.h"

// Fills a newly current context with its textures, fixed state, one light and the font lists in a
// single pass; RenderFrame sends the light's position again each frame, after placing the camera.
const GLfloat lightPosition[4] = {0.0f, 60.0f, 0.0f, 1.0f};
const GLfloat lightAmbient[4] = {0.5f, 0.5f, 0.5f, 1.0f};
const GLfloat lightDiffuse[4] = {10.0f, 10.0f, 10.0f, 1.0f};
const GLfloat lightSpecular[4] = {10.0f, 10.0f, 10.0f, 1.0f};

bool SetUpScene()
{
    // The one step here whose failure ends the set-up: a false leaves before the floor and cube
    // textures and the font lists are made.
    if (!LoadSparkleTexture())
        return false;
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, lightDiffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, lightSpecular);
    glLightfv(GL_LIGHT0, GL_AMBIENT, lightAmbient);
    LoadMipmappedTexture(sceneTextures, kFloorPicture, 0);
    LoadMipmappedTexture(sceneTextures, kCubePicture, 1);
    ResetSparkles();
    BuildTextFont();
    return true;
}
