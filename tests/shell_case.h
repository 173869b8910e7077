// shell_case.h -- what the shell's test cases share: a fresh start of the seams and the stand-in scene, and closing
// whatever a case left open.
#pragma once

#include <gtest/gtest.h>

#include "platform/seams.h"
#include "platform/win32.h"
#include "shell/demo_window.h"
#include "tests/fake_scene.h"

// Starts a case, or one row of a table: no seams set, boxes answered unseen, the stand-in scene at its start.
inline void StartShellCase()
{
    SeamReset();
    SeamSilenceBoxes(true);
    ResetFakeScene();
}

// Closes whatever the case left behind with boxes unseen: a release that fails here must not wait for a viewer, and
// is told as the case's failure instead. Leaves no class behind for the next case.
inline void CloseWhatTheCaseLeft()
{
    SeamReset();
    SeamSilenceBoxes(true);
    if (mainWindow || glContext || windowDC)
        CloseDemoWindow();
    for (const SeamBox& box : SeamBoxes())
        ADD_FAILURE() << "closing what the case left: " << box.caption << ": " << box.text;
    SeamReset();
    UnregisterClassA("OpenGL", GetModuleHandleA(nullptr));
}
