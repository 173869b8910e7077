// test_window_proc.cpp -- the demo window's procedure: what each message does to the key and activity state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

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
    int key;  // index of keyDown to check, or -1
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

// The bytes of the program's memory just outside the key table, where a key code beyond it would land: up to
// kBefore bytes below the table and kAfter above it, as far as the table's own mapping reaches.
const size_t kBefore = 64;
const size_t kAfter = 512;

struct TableSurroundings {
    size_t before = 0;                 // bytes readable below the table
    size_t after = 0;                  // bytes readable above it
    std::vector<unsigned char> bytes;  // the bytes below, then the bytes above
};

// One byte of the program's memory, read past the address checker's guard zones.
__attribute__((no_sanitize("address"))) unsigned char ByteAt(uintptr_t address)
{
    return *reinterpret_cast<const volatile unsigned char*>(address);
}

TableSurroundings ReadTableSurroundings()
{
    TableSurroundings around;
    const uintptr_t table = reinterpret_cast<uintptr_t>(keyDown);
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps)
        return around;
    // The readable span round the table: its mapping joined with the readable mappings right before and after it,
    // as the program's data runs on from its file-backed pages into its zero-filled ones, at times inside the table.
    unsigned long start = 0, end = 0, from = 0, to = 0;
    char line[512], readable = '-';
    while (std::fgets(line, sizeof line, maps)) {
        if (std::sscanf(line, "%lx-%lx %c", &from, &to, &readable) != 3)
            continue;
        if (readable != 'r') {
            if (end > table)
                break;
            start = end = 0;
        } else if (from == end && end != 0)
            end = to;
        else if (end > table)
            break;
        else {
            start = from;
            end = to;
        }
    }
    std::fclose(maps);
    if (!(start <= table && table < end))
        return around;
    around.before = std::min<size_t>(kBefore, table - start);
    around.after = end > table + sizeof keyDown ? std::min<size_t>(kAfter, end - table - sizeof keyDown) : 0;
    for (size_t k = around.before; k > 0; --k)
        around.bytes.push_back(ByteAt(table - k));
    for (size_t k = 0; k < around.after; ++k)
        around.bytes.push_back(ByteAt(table + sizeof keyDown + k));
    return around;
}

// Every key code that would land within the surroundings: just above the table, and the largest codes, which wrap
// round to just below it.
std::vector<WPARAM> CodesBeyondTheTable(const TableSurroundings& around)
{
    std::vector<WPARAM> codes;
    for (size_t k = 0; k < around.after; ++k)
        codes.push_back(WPARAM(256 + k));
    for (size_t k = 1; k <= around.before; ++k)
        codes.push_back(WPARAM(0) - k);
    return codes;
}

TEST_F(WindowProcTest, KeyCodesBeyondTheTableChangeNothing)
{
    const TableSurroundings start = ReadTableSurroundings();
    ASSERT_GT(start.after, 0u) << "the memory after the key table is not readable here";
    bool before[256];
    std::memcpy(before, keyDown, sizeof before);
    // Key-downs and key-ups apart: a stray down writes a 1 that its up would wipe out again.
    for (UINT message : {UINT(WM_KEYDOWN), UINT(WM_KEYUP)}) {
        SCOPED_TRACE(message == WM_KEYDOWN ? "key-downs" : "key-ups");
        for (WPARAM code : CodesBeyondTheTable(start))
            DemoWindowProc(window, message, code, 1);
        const TableSurroundings now = ReadTableSurroundings();
        ASSERT_EQ(now.bytes.size(), start.bytes.size());
        for (size_t k = 0; k < now.bytes.size(); ++k) {
            const long offset = k < start.before ? -static_cast<long>(start.before - k)
                                                 : static_cast<long>(256 + k - start.before);
            EXPECT_EQ(now.bytes[k], start.bytes[k]) << "the byte at key table + " << offset;
        }
        EXPECT_EQ(std::memcmp(before, keyDown, sizeof before), 0);
    }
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
