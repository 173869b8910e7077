// png_frame.cpp -- encodes captured frames as PNG with stb_image_write and writes each one whole or not at all.
#include "png_frame.h"

#include <stb_image_write.h>

#include <cstdio>
#include <vector>

#include "tools/shared/whole_file.h"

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

bool EncodePngFrame(int width, int height, const unsigned char* rgb, std::vector<unsigned char>* encoded,
                    std::string* reason)
{
    encoded->clear();
    if (!stbi_write_png_to_func(CollectBytes, encoded, width, height, 3, rgb, width * 3)) {
        *reason = "the picture could not be encoded";
        return false;
    }
    return true;
}

bool WritePngFrame(const std::string& path, int width, int height, const unsigned char* rgb, std::string* reason)
{
    std::vector<unsigned char> encoded;
    return EncodePngFrame(width, height, rgb, &encoded, reason) &&
           WriteWholeFile(path, encoded.data(), encoded.size(), reason);
}
