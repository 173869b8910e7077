// setup.h -- the one-time OpenGL state of a new rendering context and the light tables.
#pragma once

#include <GL/gl.h>

extern const GLfloat lightPosition[4];  // light 0 position: 60 units above the world origin
extern const GLfloat lightAmbient[4];   // light 0 ambient colour
extern const GLfloat lightDiffuse[4];   // light 0 diffuse colour, ten times full intensity
extern const GLfloat lightSpecular[4];  // light 0 specular colour, ten times full intensity

// Makes the textures, fixed state, light, sparkles and font lists of the current context; false if the sparkle image fails.
bool SetUpScene();
