// fullscreen.cpp -- the display settings of the Win32 subset in the page: the fullscreen mode as the browser's.
//
// LIMITATIONS: a fullscreen mode is the browser's fullscreen of the canvas's screen (the element around it): the
// 640 x 480 picture is scaled to the screen with its shape kept and black bars, the monitor's mode is never
// switched. The browser grants fullscreen only soon after an act of the viewer (the start question's answer, F1), and
// leaves it by itself on Escape or its own control: the window then gets F1, so that the demo goes back to the
// window as on F1 and page and demo never disagree. Only width, height and a colour depth of 16 bits may be asked
// for.
#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/seam_checks.h"
#include "platform/subset_checks.h"
#include "platform/web/layer.h"

// the calls here whose failure a test may ask for
static const SeamCall kSeamChangeDisplaySettingsA = SeamDeclareCall("ChangeDisplaySettingsA");

static struct {
    bool holding;   // the fullscreen mode is held (the page is fullscreen, or on its way there)
    bool watching;  // the browser's fullscreen changes are watched
} display;

// clang-format off
// Asks the browser for fullscreen of the canvas's screen (made around the canvas when the page has none) and waits
// for its answer: 1 when the page is fullscreen, 0 when the browser has no fullscreen or refuses it, -1 when the
// screen is smaller than the mode.
EM_ASYNC_JS(int, WebEnterFullscreen, (const char* canvasSelector, int width, int height), {
    var canvas = document.querySelector(UTF8ToString(canvasSelector));
    if (!canvas)
        return 0;
    if (screen.width < width || screen.height < height)
        return -1;
    var holder = canvas.parentElement;
    if (!holder || holder.id !== "vz-screen") {
        holder = document.createElement("div");
        holder.id = "vz-screen";
        canvas.parentNode.insertBefore(holder, canvas);
        holder.appendChild(canvas);
    }
    if (!document.getElementById("vz-screen-style")) {
        var style = document.createElement("style");
        style.id = "vz-screen-style";
        style.textContent = "#vz-screen:fullscreen{background:#000;display:flex;align-items:center;" +
                            "justify-content:center;width:100vw;height:100vh}" +
                            "#vz-screen:fullscreen canvas{width:100%;height:100%;object-fit:contain;display:block}";
        document.head.appendChild(style);
    }
    if (!document.fullscreenEnabled || !holder.requestFullscreen)
        return 0;
    try {
        await holder.requestFullscreen({navigationUI : "hide"});
    } catch (e) {
        return 0;
    }
    return document.fullscreenElement === holder ? 1 : 0;
});

// Leaves the browser's fullscreen, when the page is in it, and waits until it has.
EM_ASYNC_JS(void, WebLeaveFullscreen, (), {
    if (!document.fullscreenElement || !document.exitFullscreen)
        return;
    try {
        await document.exitFullscreen();
    } catch (e) {
    }
});

// clang-format on

// The browser left fullscreen by itself (Escape, its own control) while the mode is held: the window gets F1, and
// the demo goes back to the window as it does on F1.
static EM_BOOL FollowBrowserFullscreen(int eventType, const EmscriptenFullscreenChangeEvent* event, void* user)
{
    (void)eventType;
    (void)user;
    if (event->isFullscreen || !display.holding)
        return EM_FALSE;
    display.holding = false;
    if (HWND window = LayerWindow())
        PostMessageA(window, WM_KEYDOWN, VK_F1, 1);
    return EM_FALSE;
}

// Holds the fullscreen mode as the browser's fullscreen, refused when the browser has none, refuses it, or its screen
// is smaller than the mode; a null mode gives it back.
LONG WINAPI ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags)
{
    RefuseUnknownDisplayMode(mode, flags);
    if (!mode) {
        SeamRecordRelease("ChangeDisplaySettingsA(NULL)");
        display.holding = false;
        WebLeaveFullscreen();
        return DISP_CHANGE_SUCCESSFUL;
    }
    if (SeamShouldFail(kSeamChangeDisplaySettingsA))
        return DISP_CHANGE_FAILED;
    if (DisplayModeSizeFits(mode) != DISP_CHANGE_SUCCESSFUL)
        return DISP_CHANGE_BADMODE;
    if (!display.watching) {
        display.watching = true;
        emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE,
                                                 FollowBrowserFullscreen);
    }
    int entered = WebEnterFullscreen(kCanvasSelector, static_cast<int>(mode->dmPelsWidth),
                                     static_cast<int>(mode->dmPelsHeight));
    if (entered < 0)
        return DISP_CHANGE_BADMODE;
    if (entered == 0)
        return DISP_CHANGE_FAILED;
    display.holding = true;
    return DISP_CHANGE_SUCCESSFUL;
}
