// display.cpp -- the mouse cursor and the display count of the web's Win32 subset.
//
// LIMITATIONS: the cursor's count is kept, the canvas shows no cursor while it is below zero.
#include <emscripten.h>

#include "platform/refusal.h"
#include "platform/web/layer.h"

static int cursorCount = 0;  // ShowCursor's display count: the cursor shows while it is 0 or more

// Hides or shows the mouse pointer over the canvas.
// clang-format off
EM_JS(void, SetCanvasCursor, (int shown), {
    var canvas = document.querySelector("#canvas");
    if (canvas)
        canvas.style.cursor = shown ? "" : "none";
});
// clang-format on

int WINAPI ShowCursor(BOOL show)
{
    cursorCount += show ? 1 : -1;
    SetCanvasCursor(cursorCount >= 0);
    return cursorCount;
}

// A page always has its one display.
int WINAPI GetSystemMetrics(int index)
{
    if (index != SM_CMONITORS)
        RefuseArgument("GetSystemMetrics", "metric (only SM_CMONITORS)");
    return 1;
}
