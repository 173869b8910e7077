// test_window_states.cpp -- a window of the layer under a window manager: minimising and restoring it as its window
// procedure sees them.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32.h"
#include "tests/layer_window.h"

namespace {

// One message as the window procedure received it.
struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<Received> received;  // the size and activation messages of the test window, in order

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SIZE || message == WM_ACTIVATE)
        received.push_back({message, wParam, lParam});
    return DefWindowProcA(window, message, wParam, lParam);
}

std::string Describe(const Received& r)
{
    const char* name = r.message == WM_SIZE ? "WM_SIZE" : "WM_ACTIVATE";
    return std::string(name) + "(" + std::to_string(LOWORD(r.wParam)) + ", " + std::to_string(HIWORD(r.wParam)) + "; " +
           std::to_string(LOWORD(r.lParam)) + " x " + std::to_string(HIWORD(r.lParam)) + ")";
}

// Hands out messages until one of the received satisfies the condition; true when one did.
template <typename Condition> bool DispatchUntilReceived(Condition done)
{
    return DispatchUntil([&] {
        for (const Received& r : received)
            if (done(r))
                return true;
        return false;
    });
}

bool IsMinimisedActivation(const Received& r) { return r.message == WM_ACTIVATE && HIWORD(r.wParam) != 0; }
bool IsRestoredActivation(const Received& r) { return r.message == WM_ACTIVATE && HIWORD(r.wParam) == 0; }

// A framed window of the layer with a current GL context, shown, given the keyboard and active, as the demo's
// window is before the viewer minimises it; native is what the window manager iconifies and maps again.
class WindowStates : public ::testing::Test {
protected:
    void SetUp() override
    {
        received.clear();
        ASSERT_NE(RegisterLayerClass("StatesTest", RecordingProc), 0);
        window = CreateFramedWindow("StatesTest", "states");
        ASSERT_NE(window, nullptr);
        dc = GetDC(window);
        ASSERT_TRUE(SetLayerPixelFormat(dc, 16, 16, 1));
        ASSERT_TRUE(MakeContextCurrent(dc, &context));
        native = SDL_GL_GetCurrentWindow();
        ASSERT_NE(native, nullptr);
        ShowWindow(window, SW_SHOW);
        SetForegroundWindow(window);
        SetFocus(window);
        // The window manager maps the window and gives it the keyboard: the window is active before it is minimised.
        ASSERT_TRUE(DispatchUntilReceived(IsRestoredActivation));
        received.clear();
    }

    void TearDown() override
    {
        wglMakeCurrent(nullptr, nullptr);
        if (context)
            wglDeleteContext(context);
        if (dc)
            ReleaseDC(window, dc);
        if (window)
            DestroyWindow(window);
        UnregisterClassA("StatesTest", GetModuleHandleA(nullptr));
    }

    // True once a frame cleared to green shows in the window on the X server, swapped until it does (10 s at most).
    bool ShowsItsFrames()
    {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(native, &info) || info.subsystem != SDL_SYSWM_X11)
            return false;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            if (!SwapBuffers(dc))
                return false;
            glFinish();
            XSync(info.info.x11.display, False);
            XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, 320, 240, 1, 1, AllPlanes, ZPixmap);
            unsigned long pixel = 0;
            if (image) {
                pixel = XGetPixel(image, 0, 0);
                XDestroyImage(image);
            }
            if (image && (pixel >> 16 & 0xFF) < 0x10 && (pixel >> 8 & 0xFF) >= 0xF0 && (pixel & 0xFF) < 0x10)
                return true;
            DispatchUntil([] { return false; }, std::chrono::milliseconds(20));
        }
        return false;
    }

    HWND window = nullptr;
    HDC dc = nullptr;
    HGLRC context = nullptr;
    SDL_Window* native = nullptr;
};

TEST_F(WindowStates, MinimisingSizesToNothingAndDeactivatesRestoringGivesBothEveryTime)
{
    // Twice over: what the first restore leaves must let the second minimise be told and the window be shown again.
    for (int cycle = 1; cycle <= 2; ++cycle) {
        SCOPED_TRACE("minimised and restored " + std::to_string(cycle) + " times");
        // Minimised: the size first, 0 x 0, then a deactivation with the minimised flag, and nothing that says active.
        received.clear();
        SDL_MinimizeWindow(native);
        ASSERT_TRUE(DispatchUntilReceived(IsMinimisedActivation)) << received.size() << " messages";
        std::vector<Received> minimising = received;
        ASSERT_FALSE(minimising.empty());
        EXPECT_EQ(minimising[0].message, static_cast<UINT>(WM_SIZE)) << Describe(minimising[0]);
        EXPECT_EQ(minimising[0].wParam, static_cast<WPARAM>(SIZE_MINIMIZED));
        EXPECT_EQ(minimising[0].lParam, 0);
        for (const Received& r : minimising)
            EXPECT_FALSE(IsRestoredActivation(r)) << Describe(r);

        // Restored: the size of the client area again, then an activation without the flag; its frames are shown.
        received.clear();
        SDL_RestoreWindow(native);
        ASSERT_TRUE(DispatchUntilReceived(IsRestoredActivation)) << received.size() << " messages";
        ASSERT_FALSE(received.empty());
        EXPECT_EQ(received[0].message, static_cast<UINT>(WM_SIZE)) << Describe(received[0]);
        EXPECT_EQ(received[0].wParam, static_cast<WPARAM>(SIZE_RESTORED));
        EXPECT_EQ(received[0].lParam, static_cast<LPARAM>(MAKELONG(640, 480)));
        EXPECT_TRUE(ShowsItsFrames()) << "the restored window's frames do not reach the screen";
    }
}

// True when the window manager holds the X window as iconic (its WM_STATE).
bool Iconic(Display* x11, Window xwindow)
{
    const Atom wmState = XInternAtom(x11, "WM_STATE", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = nullptr;
    bool iconic = false;
    if (XGetWindowProperty(x11, xwindow, wmState, 0, 2, False, wmState, &type, &format, &count, &after, &value) ==
            Success &&
        value && format == 32 && count >= 1)
        iconic = reinterpret_cast<long*>(value)[0] == IconicState;
    if (value)
        XFree(value);
    return iconic;
}

// A program that is slow to read its events (a loaded machine) finds the minimise behind older events: a change of
// the window manager's state and an exposure from before it. SDL reads the window manager's state as it is when it
// reads the event, so the older change already says minimised, and the exposure comes after that. The window stays
// minimised and inactive: the demo must not go on drawing.
TEST_F(WindowStates, AnExposureReadAfterTheMinimiseLeavesItMinimised)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(native, &info)) << SDL_GetError();
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    Display* x11 = info.info.x11.display;
    const Window xwindow = info.info.x11.window;

    // Queued for the program and not yet read: a state change (nothing appended to it) and an exposure.
    const Atom netWmState = XInternAtom(x11, "_NET_WM_STATE", False);
    XChangeProperty(x11, xwindow, netWmState, XA_ATOM, 32, PropModeAppend, nullptr, 0);
    XClearArea(x11, xwindow, 0, 0, 0, 0, True);
    XSync(x11, False);
    // Then the viewer minimises it, and the window manager iconifies it before the program reads any of this.
    SDL_MinimizeWindow(native);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!Iconic(x11, xwindow) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(Iconic(x11, xwindow)) << "the window manager did not iconify the window";

    ASSERT_TRUE(DispatchUntilReceived(IsMinimisedActivation)) << received.size() << " messages";
    // What else is waiting is read too: nothing in it may make the window active again.
    DispatchUntil([] { return false; }, std::chrono::milliseconds(500));
    for (const Received& r : received)
        EXPECT_FALSE(IsRestoredActivation(r)) << Describe(r);
    ASSERT_FALSE(received.empty());
    EXPECT_TRUE(IsMinimisedActivation(received.back())) << "the last message: " << Describe(received.back());

    // Restored, it is active again.
    received.clear();
    SDL_RestoreWindow(native);
    EXPECT_TRUE(DispatchUntilReceived(IsRestoredActivation)) << received.size() << " messages";
}

}  // namespace
