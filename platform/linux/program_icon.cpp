// program_icon.cpp -- the program's own icon on its windows, which the stock application icon stands for: the icon
// theme's picture of the installed program, else the build's picture of the tree's SVG icon.
//
// LIMITATIONS: only PNG pictures of the hicolor theme are looked at (the SVG is not rendered here); on Wayland SDL 2
// sets no window icon (the compositor takes it from the desktop entry).
#include <SDL.h>
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/open_file.h"
#include "platform/linux/layer.h"

#ifndef VZ_BUILT_ICON
#define VZ_BUILT_ICON ""  // no picture of the tree's icon in this build
#endif

static const char kIconName[] = "vornazava";  // the name the desktop entry gives the icon
// The theme's picture sizes, the sharpest first.
static const char* const kIconSizes[] = {"256x256", "48x48"};

static struct {
    bool looked;           // the pictures were looked for
    SDL_Surface* picture;  // the icon, or null when none was found
} icon;

// The folders that hold icon themes, in the order the desktop looks at them: the user's data folder, then the
// system's data folders.
static std::vector<std::string> DataFolders()
{
    std::vector<std::string> folders;
    const char* home = std::getenv("XDG_DATA_HOME");
    const char* user = std::getenv("HOME");
    if (home && *home)
        folders.push_back(home);
    else if (user && *user)
        folders.push_back(std::string(user) + "/.local/share");
    const char* system = std::getenv("XDG_DATA_DIRS");
    std::string list = system && *system ? system : "/usr/local/share:/usr/share";
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        if (end > start)
            folders.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

// Decodes a PNG file into a surface of its own pixels; null when it is missing, not a regular file or not a picture.
static SDL_Surface* LoadPicture(const std::string& path)
{
    FILE* file = OpenRegularFile(path.c_str());
    if (!file)
        return nullptr;
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load_from_file(file, &width, &height, &channels, 4);
    std::fclose(file);
    if (!pixels)
        return nullptr;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (picture) {
        for (int row = 0; row < height; ++row)
            SDL_memcpy(static_cast<Uint8*>(picture->pixels) + row * picture->pitch, pixels + row * width * 4,
                       static_cast<size_t>(width) * 4);
    }
    stbi_image_free(pixels);
    return picture;
}

// Finds the icon once: the theme's pictures in each data folder, the sharpest first, then the build's own.
SDL_Surface* LayerProgramIcon()
{
    if (icon.looked)
        return icon.picture;
    icon.looked = true;
    for (const std::string& folder : DataFolders())
        for (const char* size : kIconSizes)
            if ((icon.picture = LoadPicture(folder + "/icons/hicolor/" + size + "/apps/" + kIconName + ".png")) !=
                nullptr)
                return icon.picture;
    if (*VZ_BUILT_ICON)
        icon.picture = LoadPicture(VZ_BUILT_ICON);
    return icon.picture;
}

void LayerSetProgramIcon(SDL_Window* native)
{
    if (SDL_Surface* picture = LayerProgramIcon())
        SDL_SetWindowIcon(native, picture);
}
