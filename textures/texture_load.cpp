// texture_load.cpp -- makes the demo's textures from the BMP images: the sparkle, and the mipmapped floor and cube.
#include "textures/texture_load.h"

#include <GL/glu.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/data_place.h"
#include "platform/open_file.h"
#include "data/data_files.h"
#include "platform/win32.h"
#include "textures/dib_image.h"

GLuint sceneTextures[2] = {0, 0};  // 0: floor, 1: cube
GLuint sparkleTexture = 0;         // the sparkle

// Tells on standard error which picture did not load, by its full path, and why.
static void ReportPictureFailure(const char* fileName, const std::string& why)
{
    std::string where;
    bool placed = PlaceDataFile(fileName, &where);
    std::fprintf(stderr, "vornazava: the picture \"%s\" could not be loaded (%s)\n", where.c_str(),
                 placed ? why.c_str() : kWorkingFolderGone);
    std::fflush(stderr);
}

// Loads a picture through the reader, which tells the failure on standard error first and then shows its box.
static RgbImage* LoadPicture(const char* fileName)
{
    std::string why;
    return LoadDibImageSaying(fileName, &why, ReportPictureFailure);
}

// Makes sparkleTexture, a single-level texture, from the sparkle image; false when the image is missing or bad.
bool LoadSparkleTexture()
{
    errno = 0;
    if (!FileOpens(kSparklePicture)) {
        ReportPictureFailure(kSparklePicture, errno != 0 ? std::strerror(errno) : "it cannot be opened");
        return false;
    }
    RgbImage* image = LoadPicture(kSparklePicture);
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
    RgbImage* image = LoadPicture(fileName);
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
