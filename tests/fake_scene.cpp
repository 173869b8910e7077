// fake_scene.cpp -- the stand-in scene of the shell's tests: SetUpScene, RenderFrame and DeleteTextFont that count;
// DeleteTextFont also checks that a context is current.
#include "tests/fake_scene.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/win32.h"
#include "scene/caption.h"
#include "scene/frame.h"
#include "scene/setup.h"

FakeScene fakeScene;

void ResetFakeScene() { fakeScene = FakeScene(); }

bool SetUpScene()
{
    ++fakeScene.setUps;
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    fakeScene.setUpTitles.push_back(window ? SDL_GetWindowTitle(window) : "");
    return fakeScene.setUpResult;
}

bool RenderFrame()
{
    ++fakeScene.frames;
    if (fakeScene.onFrame)
        fakeScene.onFrame(fakeScene.frames);
    return true;
}

// The font lists belong to a context: deleting them with none current would leave them to leak.
void DeleteTextFont()
{
    ++fakeScene.fontDeletes;
    if (!wglGetCurrentContext())
        ADD_FAILURE() << "DeleteTextFont with no rendering context current";
}
