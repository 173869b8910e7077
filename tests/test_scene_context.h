// test_scene_context.h -- for the scene tests: a hidden GL window with the demo's projection, the demo's data, read-back.
#pragma once

#include <SDL.h>
#include <GL/gl.h>
#include <GL/glu.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

const int kTestWidth = 640;   // the demo's picture width
const int kTestHeight = 480;  // the demo's picture height

// A hidden window and its compatibility OpenGL context.
struct TestContext {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
};

// Sets the viewport and projection as the display window does, and an identity modelview.
inline void SetDemoProjection()
{
    glViewport(0, 0, kTestWidth, kTestHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, kTestWidth / 480.0, 0.1f, 500.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Opens a hidden 640 x 480 window with 24-bit depth and 8-bit stencil and makes its context current.
inline bool OpenTestContext(TestContext* context)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_Init(SDL_INIT_VIDEO) != 0)
        return false;
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    context->window = SDL_CreateWindow("scene test", 0, 0, kTestWidth, kTestHeight,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!context->window)
        return false;
    context->gl = SDL_GL_CreateContext(context->window);
    if (!context->gl || SDL_GL_MakeCurrent(context->window, context->gl) != 0)
        return false;
    SetDemoProjection();
    return true;
}

// Releases the context and its window.
inline void CloseTestContext(TestContext* context)
{
    if (context->gl) {
        SDL_GL_MakeCurrent(context->window, nullptr);
        SDL_GL_DeleteContext(context->gl);
    }
    if (context->window)
        SDL_DestroyWindow(context->window);
    context->gl = nullptr;
    context->window = nullptr;
}

// The back buffer's colour as RGB bytes, bottom row first.
inline std::vector<uint8_t> ReadColour()
{
    std::vector<uint8_t> pixels(static_cast<size_t>(kTestWidth) * kTestHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kTestWidth, kTestHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// The stencil buffer, one byte a pixel, bottom row first.
inline std::vector<uint8_t> ReadStencil()
{
    std::vector<uint8_t> stencil(static_cast<size_t>(kTestWidth) * kTestHeight);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kTestWidth, kTestHeight, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencil.data());
    return stencil;
}

// Runs a program with its arguments (no shell) and gives its exit status, or -1 when it did not run.
inline int RunProgram(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Makes a fresh temporary folder holding the demo's data (made by the asset maker) and makes it the working folder.
inline std::string EnterAssetFolder()
{
    char pattern[] = "/tmp/vz-scene-test.XXXXXX";
    const char* folder = mkdtemp(pattern);
    if (!folder)
        return "";
    if (RunProgram({std::string(VZ_BUILD_DIR) + "/vornazava-assets", folder}) != 0)
        return "";
    if (chdir(folder) != 0)
        return "";
    return folder;
}

// Leaves the asset folder and removes it.
inline void LeaveAssetFolder(const std::string& folder)
{
    if (folder.empty())
        return;
    if (chdir("/") != 0)
        return;
    RunProgram({"/bin/rm", "-rf", folder});
}
