// fake_scene.h -- a stand-in for the scene in the shell's tests: counts its calls and runs a test's hooks.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct FakeScene {
    int setUps = 0;                        // SetUpScene calls
    int frames = 0;                        // RenderFrame calls
    int fontDeletes = 0;                   // DeleteTextFont calls
    bool setUpResult = true;               // what SetUpScene answers
    std::vector<std::string> setUpTitles;  // the title of the current window at each SetUpScene
    std::function<void(int)> onFrame;      // run inside RenderFrame with the frame's number
};

extern FakeScene fakeScene;

// Puts the stand-in back to its start.
void ResetFakeScene();
