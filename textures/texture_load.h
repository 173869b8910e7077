// texture_load.h -- the demo's textures: the floor and cube (mipmapped) and the sparkle.
#pragma once

#include <GL/gl.h>

extern GLuint sceneTextures[2];  // 0: the floor, 1: the cube (their pictures as data/files.txt names them)
extern GLuint sparkleTexture;    // the sparkle

// Makes sparkleTexture from the sparkle's picture; false when the image does not load.
bool LoadSparkleTexture();
// Makes textureTable[slot] from the file with all mipmap levels; ends the process when the image does not load.
void LoadMipmappedTexture(GLuint* textureTable, const char* fileName, int slot);
