// texture_load.h -- the demo's textures: the floor and cube (mipmapped) and the sparkle.
#pragma once

#include <GL/gl.h>

extern GLuint sceneTextures[2];  // 0: floor from "texture/image1.bmp", 1: cube from "texture/image2.bmp"
extern GLuint sparkleTexture;    // the sparkle, from "texture/image3.bmp"

// Makes sparkleTexture from "texture/image3.bmp"; false when the image does not load.
bool LoadSparkleTexture();
// Makes textureTable[slot] from the file with all mipmap levels; ends the process when the image does not load.
void LoadMipmappedTexture(GLuint* textureTable, const char* fileName, int slot);
