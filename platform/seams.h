// seams.h -- for tests only: setting the platform's test seams and reading what they recorded. Boxes and releases are
// recorded only from the first call of a setter or of SeamReset on, so a program that never touches them keeps no
// records.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32.h"

// One message box as it was asked for.
struct SeamBox {
    HWND owner;
    std::string text;
    std::string caption;
    UINT flags;
};

// Makes the named platform call fail (e.g. "CreateWindowExA", "ChangeDisplaySettingsA") until cleared; aborts, naming
// it, when no call of that name consults the seams.
void SeamFailCall(const std::string& name);
// Answers the next message boxes with these results, in order, without showing them.
void SeamScriptBoxAnswers(const std::vector<int>& answers);
// While on, boxes without a scripted answer are not shown either and answer with their first button (OK or Yes).
void SeamSilenceBoxes(bool silence);
// Every message box asked for since the last reset (also when scripted), in order.
std::vector<SeamBox> SeamBoxes();
// Releases of platform resources in the order they happened ("ChangeDisplaySettingsA(NULL)", "ShowCursor(TRUE)",
// "wglMakeCurrent(NULL)", "wglDeleteContext", "ReleaseDC", "DestroyWindow", "UnregisterClassA").
std::vector<std::string> SeamReleases();
// Boxes and releases together in the one order they happened: each release by its name as above, each box as
// "box: " and its text.
std::vector<std::string> SeamEvents();
// Called by SwapBuffers before it presents, once per idle pass of the main loop.
void SeamSetSwapHook(std::function<void()> hook);
// A clock for the buffer swap's frame pacing: the time in nanoseconds, and a wait until a time on it.
struct SeamClock {
    std::function<int64_t()> now;
    std::function<void(int64_t)> sleepUntil;
};
// Paces the buffer swap by this clock instead of the monotonic one (and waits on it), until reset.
void SeamSetClock(SeamClock clock);
// Clears every seam: no failures, no scripted answers, boxes shown, empty records, no hook, the real clock.
void SeamReset();
