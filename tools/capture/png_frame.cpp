// png_frame.cpp -- encodes captured frames as PNG with stb_image_write and writes them out checked.
#include "png_frame.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

std::string FramePngName(int frame)
{
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", frame);
    return name;
}

// Appends a piece of the encoded file to the byte vector given as context.
static void CollectBytes(void* context, void* data, int size)
{
    auto* bytes = static_cast<std::vector<unsigned char>*>(context);
    const auto* piece = static_cast<const unsigned char*>(data);
    bytes->insert(bytes->end(), piece, piece + size);
}

bool WritePngFrame(const std::string& path, int width, int height, const unsigned char* rgb, std::string* reason)
{
    std::vector<unsigned char> encoded;
    if (!stbi_write_png_to_func(CollectBytes, &encoded, width, height, 3, rgb, width * 3)) {
        *reason = "cannot encode " + path;
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        *reason = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    bool written = std::fwrite(encoded.data(), 1, encoded.size(), file) == encoded.size();
    int writeError = errno;
    if (std::fclose(file) != 0 && written) {
        written = false;
        writeError = errno;
    }
    if (!written) {
        *reason = "cannot write " + path + ": " + std::strerror(writeError);
        std::remove(path.c_str());
        return false;
    }
    return true;
}
