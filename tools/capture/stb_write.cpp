// stb_write.cpp -- the body of stb's PNG writer, for the Windows build (Linux links Debian's libstb instead).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
