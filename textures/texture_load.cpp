// texture_load.cpp -- makes the demo's textures from the BMP images: the sparkle, and the mipmapped floor and cube.
#include "textures/texture_load.h"

#include <GL/glu.h>

#include <cstdio>
#include <cstdlib>

#include "platform/open_file.h"
#include "data/data_files.h"
#include "textures/dib_image.h"

GLuint sceneTextures[2] = {0, 0};  // 0: floor, 1: cube
GLuint sparkleTexture = 0;         // the sparkle

// Makes sparkleTexture, a single-level texture, from the sparkle image; false when the image is missing or bad.
bool LoadSparkleTexture()
{
    if (!FileOpens(kSparklePicture))
        return false;
    RgbImage* image = LoadDibImage(kSparklePicture);
    if (!image)
        return false;
    glGenTextures(1, &sparkleTexture);
    glBindTexture(GL_TEXTURE_2D, sparkleTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, image->width, image->height, 0, GL_RGB, GL_UNSIGNED_BYTE, image->pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    ReleaseDibImage(image);
    return true;
}

// Makes textureTable[slot] with its whole mipmap chain from the file; a file that does not load ends the process.
void LoadMipmappedTexture(GLuint* textureTable, const char* fileName, int slot)
{
    if (!fileName)
        return;
    RgbImage* image = LoadDibImage(fileName);
    if (!image)
        exit(1);
    glGenTextures(1, &textureTable[slot]);
    glBindTexture(GL_TEXTURE_2D, textureTable[slot]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, image->width, image->height, GL_RGB, GL_UNSIGNED_BYTE, image->pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    ReleaseDibImage(image);
}
