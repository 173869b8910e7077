// test_window_states.cpp -- a window of the layer under a window manager: minimising and restoring it as its window
// procedure sees them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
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

TEST(WindowStates, MinimisingSizesToNothingAndDeactivatesRestoringGivesBoth)
{
    ASSERT_NE(RegisterLayerClass("StatesTest", RecordingProc), 0);
    HWND window = CreateFramedWindow("StatesTest", "states");
    ASSERT_NE(window, nullptr);
    HDC dc = GetDC(window);
    ASSERT_TRUE(SetLayerPixelFormat(dc, 16, 16, 1));
    HGLRC context = nullptr;
    ASSERT_TRUE(MakeContextCurrent(dc, &context));
    SDL_Window* native = SDL_GL_GetCurrentWindow();  // what the window manager iconifies and maps again
    ASSERT_NE(native, nullptr);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    SetFocus(window);
    // The window manager maps the window and gives it the keyboard: the window is active before it is minimised.
    ASSERT_TRUE(DispatchUntilReceived(IsRestoredActivation));
    received.clear();

    // Minimised: the size first, 0 x 0, then a deactivation with the minimised flag, and nothing that says active.
    SDL_MinimizeWindow(native);
    ASSERT_TRUE(DispatchUntilReceived(IsMinimisedActivation)) << received.size() << " messages";
    std::vector<Received> minimising = received;
    ASSERT_FALSE(minimising.empty());
    EXPECT_EQ(minimising[0].message, static_cast<UINT>(WM_SIZE)) << Describe(minimising[0]);
    EXPECT_EQ(minimising[0].wParam, static_cast<WPARAM>(SIZE_MINIMIZED));
    EXPECT_EQ(minimising[0].lParam, 0);
    for (const Received& r : minimising)
        EXPECT_FALSE(IsRestoredActivation(r)) << Describe(r);

    // Restored: the size of the client area again, then an activation without the flag.
    received.clear();
    SDL_RestoreWindow(native);
    ASSERT_TRUE(DispatchUntilReceived(IsRestoredActivation)) << received.size() << " messages";
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received[0].message, static_cast<UINT>(WM_SIZE)) << Describe(received[0]);
    EXPECT_EQ(received[0].wParam, static_cast<WPARAM>(SIZE_RESTORED));
    EXPECT_EQ(received[0].lParam, static_cast<LPARAM>(MAKELONG(640, 480)));

    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context);
    ReleaseDC(window, dc);
    DestroyWindow(window);
    UnregisterClassA("StatesTest", GetModuleHandleA(nullptr));
}

}  // namespace
