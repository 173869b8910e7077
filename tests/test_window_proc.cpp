// test_window_proc.cpp -- the demo window's procedure: what each message does to the key and activity state.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/seams.h"
#include "platform/win32.h"
#include "shell/window_proc.h"

namespace {

// Takes every waiting message; true when a quit message was among them.
bool TakeQuit()
{
    MSG message;
    bool quit = false;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        quit = quit || message.message == WM_QUIT;
    return quit;
}

struct ProcCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool activeBefore;
    LRESULT result;
    bool activeAfter;
    int key;           // index of keyDown to check, or -1
    bool keyAfter;
    bool quit;
};

const LPARAM kAltBit = 1L << 29;

const ProcCase kCases[] = {
    {"minimised", WM_ACTIVATE, MAKELONG(WA_INACTIVE, 1), 0, true, 0, false, -1, false, false},
    {"restored", WM_ACTIVATE, MAKELONG(WA_ACTIVE, 0), 0, false, 0, true, -1, false, false},
    {"deactivated without minimising", WM_ACTIVATE, MAKELONG(WA_INACTIVE, 0), 0, true, 0, true, -1, false, false},
    {"activated while minimised", WM_ACTIVATE, MAKELONG(WA_ACTIVE, 1), 0, true, 0, false, -1, false, false},
    {"screen saver", WM_SYSCOMMAND, SC_SCREENSAVE, 0, true, 0, true, -1, false, false},
    {"monitor power", WM_SYSCOMMAND, SC_MONITORPOWER, 2, true, 0, true, -1, false, false},
    {"close command", WM_SYSCOMMAND, SC_CLOSE, 0, true, 0, true, -1, false, true},
    {"close", WM_CLOSE, 0, 0, true, 0, true, -1, false, true},
    {"escape down", WM_KEYDOWN, VK_ESCAPE, 1, true, 0, true, VK_ESCAPE, true, true},
    {"escape repeat", WM_KEYDOWN, VK_ESCAPE, 1 | (1L << 30), true, 0, true, VK_ESCAPE, true, true},
    {"F1 down", WM_KEYDOWN, VK_F1, 1, true, 0, true, VK_F1, true, false},
    {"letter down", WM_KEYDOWN, 'A', 1, true, 0, true, 'A', true, false},
    {"alt+F4", WM_SYSKEYDOWN, VK_F4, 1 | kAltBit, true, 0, true, VK_F4, false, true},
    {"alt+A is not recorded", WM_SYSKEYDOWN, 'A', 1 | kAltBit, true, 0, true, 'A', false, false},
    {"F10 is not recorded", WM_SYSKEYDOWN, VK_F10, 1, true, 0, true, VK_F10, false, false},
    {"size without context", WM_SIZE, SIZE_MINIMIZED, 0, true, 0, true, -1, false, false},
};

class WindowProcTest : public ::testing::TestWithParam<ProcCase> {
protected:
    static HWND window;
    static void SetUpTestSuite()
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DemoWindowProc;
        windowClass.lpszClassName = "ProcTest";
        ASSERT_NE(RegisterClassA(&windowClass), 0);
        window = CreateWindowExA(0, "ProcTest", "proc", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
    }
    static void TearDownTestSuite()
    {
        DestroyWindow(window);
        UnregisterClassA("ProcTest", nullptr);
    }
    void SetUp() override
    {
        TakeQuit();
        std::memset(keyDown, 0, sizeof keyDown);
    }
};

HWND WindowProcTest::window;

TEST_P(WindowProcTest, GivesStateResultAndQuit)
{
    const ProcCase& c = GetParam();
    isActive = c.activeBefore;
    EXPECT_EQ(DemoWindowProc(window, c.message, c.wParam, c.lParam), c.result);
    EXPECT_EQ(isActive, c.activeAfter);
    if (c.key >= 0) {
        EXPECT_EQ(keyDown[c.key], c.keyAfter);
    }
    EXPECT_EQ(TakeQuit(), c.quit);
}

INSTANTIATE_TEST_SUITE_P(Messages, WindowProcTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ProcCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST_F(WindowProcTest, KeyUpClearsOnlyItsKey)
{
    DemoWindowProc(window, WM_KEYDOWN, VK_F1, 1);
    DemoWindowProc(window, WM_KEYDOWN, 'Q', 1);
    EXPECT_EQ(DemoWindowProc(window, WM_KEYUP, VK_F1, 1 | (3L << 30)), 0);
    EXPECT_FALSE(keyDown[VK_F1]);
    EXPECT_TRUE(keyDown['Q']);
    EXPECT_FALSE(TakeQuit());
}

TEST_F(WindowProcTest, KeyCodesBeyondTheTableChangeNothing)
{
    bool before[256];
    std::memcpy(before, keyDown, sizeof before);
    for (WPARAM code : {WPARAM(256), WPARAM(0x1FF), WPARAM(~WPARAM(0))}) {
        DemoWindowProc(window, WM_KEYDOWN, code, 1);
        DemoWindowProc(window, WM_KEYUP, code, 1);
    }
    EXPECT_EQ(std::memcmp(before, keyDown, sizeof before), 0);
    EXPECT_FALSE(TakeQuit());
}

TEST_F(WindowProcTest, CloseLeavesTheWindowStanding)
{
    DemoWindowProc(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(TakeQuit());
    // The window is still there: a second close posts a second quit request.
    DemoWindowProc(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(TakeQuit());
}

}  // namespace
