// seam_checks.h -- what the platform's own calls ask of the test seams: whether a test made the call fail, a box's
// scripted answer, a release to record, the swap hook and the test's clock. Inert unless a test sets the seams.
#pragma once

#include <cstdint>

#include "platform/win32.h"

// A platform call whose failure a test may ask for, declared once with SeamDeclareCall at file scope beside the call
// that consults it; each declaration puts the call's name on the list of names that a test may make fail.
struct SeamCall {
    const char* name;
};
// Declares a call whose failure is consulted, under the name a test gives it (e.g. "CreateWindowExA").
SeamCall SeamDeclareCall(const char* name);
// True when a test has asked the call to fail.
bool SeamShouldFail(const SeamCall& call);
// Records a box and returns true with its scripted (or silenced) answer.
bool SeamTakeBox(HWND owner, const char* text, const char* caption, UINT flags, int firstButton, int* answer);
// Records one release.
void SeamRecordRelease(const char* what);
// Runs the swap hook when one is set.
void SeamRunSwapHook();
// With a test's clock set: gives its time in nanoseconds and returns true; false with none.
bool SeamClockNow(int64_t* now);
// With a test's clock set: waits on it until the time and returns true; false with none.
bool SeamClockSleepUntil(int64_t due);
