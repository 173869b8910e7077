// test_window_events.cpp -- the window system's events as the layer hands them to a window procedure, in the order
// Windows gives them: creation, the close button, minimising and restoring with the focus changes that come with
// them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/layer_window.h"

namespace {

std::vector<std::string> received;  // the messages the test looks at, in order, in words

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
    case WM_CREATE: {
        const CREATESTRUCTA* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        received.push_back(std::string(message == WM_CREATE ? "WM_CREATE " : "WM_NCCREATE ") +
                           (creation ? std::string(creation->lpszClass) + " \"" + creation->lpszName + "\" " +
                                           std::to_string(creation->cx) + "x" + std::to_string(creation->cy)
                                     : "no creation record"));
        break;
    }
    case WM_SIZE:
        received.push_back("WM_SIZE " + std::to_string(wParam) + " " + std::to_string(LOWORD(lParam)) + "x" +
                           std::to_string(HIWORD(lParam)));
        return 0;
    case WM_ACTIVATE:
        received.push_back("WM_ACTIVATE " + std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)));
        return 0;
    case WM_SETFOCUS:
        received.push_back("WM_SETFOCUS");
        return 0;
    case WM_KILLFOCUS:
        received.push_back("WM_KILLFOCUS");
        return 0;
    case WM_CLOSE:
        // the demo posts its quit request here and keeps the window
        received.push_back("WM_CLOSE");
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) != SC_SCREENSAVE)
            received.push_back("WM_SYSCOMMAND " + std::to_string(wParam & 0xFFF0));
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// True when a message of these words has been received.
bool Received(const std::string& words)
{
    for (const std::string& message : received)
        if (message == words)
            return true;
    return false;
}

TEST(WindowEvents, ReachTheProcedureAsWindowsOrdersThem)
{
    ASSERT_NE(RegisterLayerClass("EventsTest", RecordingProc), 0);
    HWND window = CreateFramedWindow("EventsTest", "events");
    ASSERT_NE(window, nullptr);
    // the creation messages carry the creation arguments; the first size follows them
    const RECT frame = FramedWindowRect();
    const std::string outer = std::to_string(frame.right - frame.left) + "x" + std::to_string(frame.bottom - frame.top);
    ASSERT_GE(received.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(received.begin(), received.begin() + 3),
              (std::vector<std::string>{"WM_NCCREATE EventsTest \"events\" " + outer,
                                        "WM_CREATE EventsTest \"events\" " + outer, "WM_SIZE 0 640x480"}));
    HDC dc = GetDC(window);
    ASSERT_TRUE(SetLayerPixelFormat(dc, 16, 16, 1));
    HGLRC context = nullptr;
    ASSERT_TRUE(MakeContextCurrent(dc, &context));
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    SetFocus(window);
    // the window is shown and has the keyboard before the cases start, so that no late focus message joins them
    ASSERT_TRUE(DispatchUntil([] { return Received("WM_SETFOCUS"); })) << "the window never got the focus";
    DispatchWaiting();

    const std::string sc = std::to_string(SC_CLOSE);
    const struct {
        const char* what;
        std::vector<Uint8> events;
        std::vector<std::string> expected;
    } cases[] = {
        // the close button is a system command whose default processing asks to close
        {"close button", {SDL_WINDOWEVENT_CLOSE}, {"WM_SYSCOMMAND " + sc, "WM_CLOSE"}},
        // the size first, then one deactivation with the minimised flag, however many events say so
        {"minimised, then the focus lost",
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST},
         {"WM_SIZE 1 0x0", "WM_ACTIVATE 0 1", "WM_KILLFOCUS"}},
        // the client size again, then one activation
        {"restored, then the focus back",
         {SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED},
         {"WM_SIZE 0 640x480", "WM_ACTIVATE 1 0", "WM_SETFOCUS"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        received.clear();
        for (Uint8 event : c.events)
            PushWindowEvent(event);
        // every message of the events is posted when they are taken from the queue: once as many as expected have
        // come, one more pass hands out any that should not be there
        EXPECT_TRUE(DispatchUntil([&] { return received.size() >= c.expected.size(); }));
        DispatchWaiting();
        EXPECT_EQ(received, c.expected);
    }

    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context);
    ReleaseDC(window, dc);
    DestroyWindow(window);
    UnregisterClassA("EventsTest", GetModuleHandleA(nullptr));
}

}  // namespace
