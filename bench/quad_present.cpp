// quad_present.cpp -- the least that shows a 640 x 480 picture on the whole screen: one textured quad of a 5-6-5
// texture, scaled bilinearly with its shape kept and black bars, in a borderless window over the screen. Times its
// frames as the fullscreen present's reference. Usage: vz-bench-quad [FRAMES]; prints frame_ms= (per frame).
#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/proc_stats.h"

static const int kWidth = 640;  // the picture's size
static const int kHeight = 480;
static const int kWarmUpFrames = 10;  // drawn before the timing, while the driver settles

// Clears the screen and draws the picture's quad scaled onto it with black bars, then shows it.
static void DrawFrame(SDL_Window* window, int screenWidth, int screenHeight)
{
    int shownWidth = screenWidth, shownHeight = screenWidth * kHeight / kWidth;
    if (shownHeight > screenHeight) {
        shownHeight = screenHeight;
        shownWidth = screenHeight * kWidth / kHeight;
    }
    glViewport(0, 0, screenWidth, screenHeight);
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport((screenWidth - shownWidth) / 2, (screenHeight - shownHeight) / 2, shownWidth, shownHeight);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    SDL_GL_SwapWindow(window);
}

int main(int argc, char** argv)
{
    int frames = argc > 1 ? std::atoi(argv[1]) : 60;
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_DisplayMode screen;
    if (SDL_GetCurrentDisplayMode(0, &screen) != 0)
        return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_Window* window = SDL_CreateWindow("quad present", 0, 0, screen.w, screen.h,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context)
        return 1;
    SDL_GL_SetSwapInterval(1);
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    std::vector<unsigned short> texels(kWidth * kHeight);
    for (int i = 0; i < kWidth * kHeight; ++i)
        texels[i] = static_cast<unsigned short>((i % kWidth) * 31 / kWidth << 11 | (i / kWidth) * 63 / kHeight << 5);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB565, kWidth, kHeight, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, texels.data());
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glClearColor(0, 0, 0, 1);
    for (int frame = 0; frame < kWarmUpFrames; ++frame)
        DrawFrame(window, width, height);
    glFinish();
    double start = NowSeconds();
    for (int frame = 0; frame < frames; ++frame)
        DrawFrame(window, width, height);
    glFinish();
    std::printf("screen=%dx%d\nframe_ms=%.3f\n", width, height, (NowSeconds() - start) * 1000 / frames);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
