// test_scene_context.h -- for the scene tests: a hidden GL window with the demo's projection, the demo's data, read-back.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/layer_window.h"

extern char** environ;

const int kTestWidth = 640;   // the demo's picture width
const int kTestHeight = 480;  // the demo's picture height

// A never-shown window of the platform layer, its device context and its OpenGL rendering context.
struct TestContext {
    HWND window = nullptr;
    HDC dc = nullptr;
    HGLRC gl = nullptr;
};

const char kTestClassName[] = "SceneTest";  // the test window's class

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

// Opens a hidden 640 x 480 window with 24-bit colour and depth and 8-bit stencil through the layer's own calls and
// makes its context current, so that the scene finds the device context it draws on as it does in the demo.
inline bool OpenTestContext(TestContext* context)
{
    RegisterLayerClass(kTestClassName, DefWindowProcA);  // refused, and harmless, when an earlier context registered it
    context->window = CreateWindowExA(0, kTestClassName, "scene test", WS_POPUP, 0, 0, kTestWidth, kTestHeight, nullptr,
                                      nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!context->window)
        return false;
    context->dc = GetDC(context->window);
    if (!context->dc || !SetLayerPixelFormat(context->dc, 24, 24, 8))
        return false;
    if (!MakeContextCurrent(context->dc, &context->gl))
        return false;
    SetDemoProjection();
    return true;
}

// Releases the context, the device context and the window.
inline void CloseTestContext(TestContext* context)
{
    if (context->gl) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(context->gl);
    }
    if (context->dc)
        ReleaseDC(context->window, context->dc);
    if (context->window)
        DestroyWindow(context->window);
    context->gl = nullptr;
    context->dc = nullptr;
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
