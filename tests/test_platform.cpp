// test_platform.cpp -- the Win32 subset and music calls: class registry, message queue, boxes without a display,
// refusals.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/seams.h"
#include "platform/win32.h"
#include "tests/layer_window.h"

namespace {

// A procedure that leaves everything to default processing.
LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Hands back the default result unchanged, so a WM_SYSCOMMAND sent to such a window gets the
    // layer's default treatment. The screen saver test depends on that for its row that expects
    // the saver to stay enabled.
    return DefWindowProcA(window, message, wParam, lParam);
}

// A procedure that keeps the screen saver from starting, as the demo's does.
LRESULT CALLBACK NoScreenSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Returning 0 without reaching DefWindowProcA is what refuses the request. Both the saver and
    // the monitor power request are caught here; other system commands still get default
    // processing.
    if (message == WM_SYSCOMMAND && (wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER))
        return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

// Registers a class with the given procedure; true on success.
bool Register(const char* name, WNDPROC procedure)
{
    // Zeroing the record leaves style, menu, extra bytes, brush and instance empty. The null
    // instance agrees with the null that these tests later pass to UnregisterClassA.
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.lpszClassName = name;
    // RegisterClassA returns an atom, and 0 means failure, so a name registered twice shows up as
    // false here rather than as an abort.
    return RegisterClassA(&windowClass) != 0;
}

// The registry lives as long as the process, so a name left behind would be seen by later tests.
// The last two steps show that an unregistered name is free again, and they leave the registry
// without it.
TEST(ClassRegistry, RegistersOnceAndUnregistersOnlyWhatItKnows)
{
    EXPECT_TRUE(Register("Registry", PlainProc));
    EXPECT_FALSE(Register("Registry", PlainProc));
    EXPECT_TRUE(UnregisterClassA("Registry", nullptr));
    EXPECT_FALSE(UnregisterClassA("Registry", nullptr));
    EXPECT_FALSE(UnregisterClassA("NeverRegistered", nullptr));
    EXPECT_TRUE(Register("Registry", PlainProc));
    EXPECT_TRUE(UnregisterClassA("Registry", nullptr));
}

// The order carries the test: the class is refused release while its window exists and is released
// once the window is gone. The second DestroyWindow gets a handle that is already dead and has to
// report failure.
TEST(ClassRegistry, AClassWithALiveWindowStaysRegistered)
{
    ASSERT_TRUE(Register("Busy", PlainProc));
    HWND window = CreateWindowExA(0, "Busy", "busy", WS_POPUP, 0, 0, 32, 32, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(UnregisterClassA("Busy", nullptr));
    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_FALSE(DestroyWindow(window));
    EXPECT_TRUE(UnregisterClassA("Busy", nullptr));
}

// An unknown class is an ordinary failure reported by a null handle, unlike the unsupported
// arguments in the refusal table further down, which abort.
TEST(ClassRegistry, AWindowOfAnUnknownClassIsNotMade)
{
    EXPECT_EQ(CreateWindowExA(0, "Unknown", "x", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST(WindowFrame, FramedWindowsGrowAndPopupsKeepTheirSize)
{
    // The rectangle goes in as the wanted client area and comes out as the whole window, so a
    // frame pushes left and top below zero and right and bottom outwards.
    RECT framed = {0, 0, 640, 480};
    AdjustWindowRectEx(&framed, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_APPWINDOW | WS_EX_WINDOWEDGE);
    EXPECT_LT(framed.left, 0);
    // The caption sits above the client area on top of the border, so the top must move further
    // than the left. A result of left -8 and top -31 would pass; -8 for both would fail.
    EXPECT_LT(framed.top, framed.left);
    EXPECT_GT(framed.right, 640);
    EXPECT_GT(framed.bottom, 480);
    RECT popup = {0, 0, 640, 480};
    AdjustWindowRectEx(&popup, WS_POPUP, FALSE, WS_EX_APPWINDOW);
    EXPECT_EQ(popup.left, 0);
    EXPECT_EQ(popup.top, 0);
    EXPECT_EQ(popup.right, 640);
    EXPECT_EQ(popup.bottom, 480);
}

// The quit is posted between two key messages on purpose. As in Win32, it waits until the posted
// messages are used up, so the order posted is down, quit, up and the order received is down, up,
// quit.
TEST(MessageQueue, HandsOutPostedMessagesInOrderAndTheQuitLast)
{
    ASSERT_TRUE(Register("Queue", PlainProc));
    HWND window = CreateWindowExA(0, "Queue", "q", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    MSG message;
    // Empties the queue first, since anything still waiting from the window's creation or an
    // earlier test would be taken for the first posted key.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    PostMessageA(window, WM_KEYDOWN, 'A', 1);
    PostQuitMessage(7);
    PostMessageA(window, WM_KEYUP, 'A', 1);
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(message.hwnd, window);
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_KEYUP));
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    // The exit code given to PostQuitMessage, 7, travels in wParam of WM_QUIT.
    EXPECT_EQ(message.wParam, 7u);
    // The quit is handed out once; a second look finds the queue empty.
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    // Messages for a window that is destroyed go with it.
    PostMessageA(window, WM_KEYDOWN, 'B', 1);
    DestroyWindow(window);
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    UnregisterClassA("Queue", nullptr);
}

TEST(ScreenSaver, StaysOffOnlyWhileTheWindowSwallowsTheRequest)
{
    // One case: the class name, which also labels a failure, the window procedure, and the state
    // SDL should report once the window is shown.
    struct Row {
        const char* name;
        WNDPROC procedure;
        bool enabled;
    };
    // The swallowing row runs first and leaves the saver disabled, so the second row also shows
    // that this state does not carry over to a window whose procedure lets the request through.
    for (Row row : {Row{"Swallows", NoScreenSaverProc, false}, Row{"Passes", PlainProc, true}}) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(Register(row.name, row.procedure));
        HWND window = CreateWindowExA(0, row.name, row.name, WS_POPUP, 0, 0, 8, 8, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        // No messages are pumped between this call and the check, so the window's procedure must
        // have been asked by the time ShowWindow returns.
        ShowWindow(window, SW_SHOW);
        EXPECT_EQ(SDL_IsScreenSaverEnabled() == SDL_TRUE, row.enabled);
        DestroyWindow(window);
        UnregisterClassA(row.name, nullptr);
    }
}

// The display variables as they are (a missing one as null), for RestoreDisplayVariables.
using DisplayVariables = std::vector<std::pair<std::string, std::optional<std::string>>>;
// Copies the values into strings, because a pointer from getenv need not survive the setenv and
// unsetenv calls that follow.
DisplayVariables KeepDisplayVariables()
{
    DisplayVariables kept;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"}) {
        const char* value = std::getenv(name);
        // A variable set to an empty string is kept as an empty string and a missing one as no
        // value, so that the two can be told apart when they are put back.
        kept.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    return kept;
}

// Puts the display variables back as they were kept.
void RestoreDisplayVariables(const DisplayVariables& kept)
{
    // The last argument of setenv, 1, overwrites what a test has put there; with 0 the test's own
    // value would stay.
    for (const auto& variable : kept) {
        if (variable.second)
            setenv(variable.first.c_str(), variable.second->c_str(), 1);
        else
            unsetenv(variable.first.c_str());
    }
}

// Makes a Unix socket bound at the path, listening (taking connections) or not (refusing them, as one left behind by a
// compositor that is gone); its descriptor, -1 when it cannot be made.
int MakeSocketAt(const std::string& path, bool listening)
{
    // SOCK_CLOEXEC keeps the descriptor out of programs started while the socket is open, so the
    // caller's close really ends it.
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // sun_path is a small fixed array and snprintf cuts a longer path to fit. The paths used here
    // are short: the listening one is 26 characters of folder plus 18 of file name, 44 in all.
    std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", path.c_str());
    // The conditions run from left to right, so bind sees only a valid descriptor and listen only
    // a bound one. A listening socket needs no accept: the kernel completes connections into the
    // backlog of 8. Without listen, the file exists but connections to it are refused.
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        (listening && listen(fd, 8) != 0)) {
        if (fd >= 0)
            close(fd);
        return -1;
    }
    // The caller owns both the descriptor and the socket file. Closing the descriptor does not
    // remove the file, which has to be unlinked separately.
    return fd;
}

TEST(MessageBoxes, WithoutADisplayGoToStandardErrorAndAnswerTheFirstButton)
{
    // The value is copied before unsetenv, after which the pointer may no longer be valid. A
    // missing variable becomes an empty string and is therefore not set again afterwards.
    std::string display = SDL_getenv("DISPLAY") ? SDL_getenv("DISPLAY") : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // The capture starts just before the boxes and is collected before the expectations, so the
    // text holds what the two calls wrote.
    testing::internal::CaptureStderr();
    int yes = MessageBoxA(nullptr, "Would You Like To Run In Fullscreen Mode?", "Start FullScreen?",
                          MB_YESNO | MB_ICONQUESTION);
    int ok = MessageBoxA(nullptr, "Program Will Now Close.", "ERROR", MB_OK | MB_ICONSTOP);
    std::string err = testing::internal::GetCapturedStderr();
    if (!display.empty())
        setenv("DISPLAY", display.c_str(), 1);
    EXPECT_EQ(yes, IDYES);
    EXPECT_EQ(ok, IDOK);
    // Each box gives a line of caption, colon and text. The line about the answer follows the
    // yes/no box only, as an OK box leaves no choice to report.
    EXPECT_EQ(err, "Start FullScreen?: Would You Like To Run In Fullscreen Mode?\n"
                   "(no box could be shown: the answer is Yes)\n"
                   "ERROR: Program Will Now Close.\n");
}

// A compositor that answers on an absolute WAYLAND_DISPLAY while XDG_RUNTIME_DIR is unset: the program's own
// connection would work, but zenity (GTK) cannot open that display. Its box was never shown, so its words and the
// answer taken go to standard error instead of a silent No.
TEST(MessageBoxes, ABoxZenityCannotShowGoesToStandardError)
{
    // This case depends on how zenity itself behaves, so it is skipped where zenity is absent. The
    // check comes before the folder and the variables are touched, leaving nothing to undo.
    if (system("command -v zenity >/dev/null") != 0)
        GTEST_SKIP() << "zenity is not installed";
    DisplayVariables kept = KeepDisplayVariables();
    // A writable array, not a pointer to a literal, because mkdtemp replaces the six X characters
    // in place.
    char folder[] = "/tmp/vz-gtk-refuses.XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    // a socket that takes connections and never speaks Wayland
    std::string listening = std::string(folder) + "/wayland-listening";
    // The descriptor stays open across both boxes. Closing it earlier would make connections fail,
    // which is the situation of the next test and not of this one.
    int fd = MakeSocketAt(listening, true);
    ASSERT_GE(fd, 0);
    unsetenv("DISPLAY");
    unsetenv("XDG_RUNTIME_DIR");
    setenv("WAYLAND_DISPLAY", listening.c_str(), 1);
    testing::internal::CaptureStderr();
    int yes = MessageBoxA(nullptr, "Would You Like To Run In Fullscreen Mode?", "Start FullScreen?",
                          MB_YESNO | MB_ICONQUESTION);
    int ok = MessageBoxA(nullptr, "Program Will Now Close.", "ERROR", MB_OK | MB_ICONSTOP);
    std::string err = testing::internal::GetCapturedStderr();
    // Cleaning up comes before the expectations, and the file goes before its folder because rmdir
    // removes only an empty directory.
    close(fd);
    unlink(listening.c_str());
    rmdir(folder);
    RestoreDisplayVariables(kept);
    EXPECT_EQ(yes, IDYES);
    EXPECT_EQ(ok, IDOK);
    EXPECT_EQ(err, "Start FullScreen?: Would You Like To Run In Fullscreen Mode?\n"
                   "(no box could be shown: the answer is Yes)\n"
                   "ERROR: Program Will Now Close.\n");
}

// zenity prints nothing both when its box is closed and when it finds no display: with a Wayland name that no
// compositor answers, no box could be shown, so the box goes to standard error instead of answering No.
TEST(MessageBoxes, AWaylandDisplayThatDoesNotAnswerCountsAsNoDisplay)
{
    std::string display = SDL_getenv("DISPLAY") ? SDL_getenv("DISPLAY") : "";
    std::string runtime = SDL_getenv("XDG_RUNTIME_DIR") ? SDL_getenv("XDG_RUNTIME_DIR") : "";
    char folder[] = "/tmp/vz-no-compositor.XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    // A socket file left behind by a compositor that is gone: it refuses connections.
    std::string stale = std::string(folder) + "/wayland-stale";
    int fd = MakeSocketAt(stale, false);
    ASSERT_GE(fd, 0);
    // Closing right away leaves the socket file with nobody behind it, so a connection is refused
    // although the path exists.
    close(fd);
    unsetenv("DISPLAY");
    setenv("XDG_RUNTIME_DIR", folder, 1);
    // Three ways to fail: a name with no file, a name looked up in XDG_RUNTIME_DIR whose socket
    // refuses, and the same socket by absolute path. The last pointer stays valid because the
    // string is not changed during the loop.
    const char* const names[] = {"wayland-missing", "wayland-stale", stale.c_str()};
    for (const char* name : names) {
        setenv("WAYLAND_DISPLAY", name, 1);
        testing::internal::CaptureStderr();
        int yes = MessageBoxA(nullptr, "Would You Like To Run In Fullscreen Mode?", "Start FullScreen?",
                              MB_YESNO | MB_ICONQUESTION);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(yes, IDYES) << name;
        // Searches for the caption and text instead of comparing the whole output, so other lines
        // on standard error do not fail the test.
        EXPECT_NE(err.find("Start FullScreen?: Would You Like To Run In Fullscreen Mode?\n"), std::string::npos)
            << name;
    }
    unsetenv("WAYLAND_DISPLAY");
    unlink(stale.c_str());
    rmdir(folder);
    if (!runtime.empty())
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
    if (!display.empty())
        setenv("DISPLAY", display.c_str(), 1);
}

TEST(MessageBoxes, ScriptedAnswersAreRecordedWithTheirOwner)
{
    // Clears earlier records, as the test counts exactly one box afterwards.
    SeamReset();
    // IDNO is scripted because a yes/no box without a display answers IDYES: getting IDNO back
    // shows that the script was used and not that fallback.
    SeamScriptBoxAnswers({IDNO});
    // A made-up handle that names no window; the test only checks that the same value appears in
    // the record.
    HWND owner = reinterpret_cast<HWND>(0x1234);
    EXPECT_EQ(MessageBoxA(owner, "text", "caption", MB_YESNO), IDNO);
    ASSERT_EQ(SeamBoxes().size(), 1u);
    EXPECT_EQ(SeamBoxes()[0].owner, owner);
    EXPECT_EQ(SeamBoxes()[0].text, "text");
    EXPECT_EQ(SeamBoxes()[0].caption, "caption");
    EXPECT_EQ(SeamBoxes()[0].flags, static_cast<UINT>(MB_YESNO));
    SeamReset();
}

// A program that never touches a seam, the demo, keeps no records: they cannot grow while it runs.
TEST(SeamRecords, AreKeptOnlyOnceASeamIsSetOrReset)
{
    // In this style the child process starts the test program afresh, so calls that earlier tests
    // made to the seams have not switched recording on there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            UnregisterClassA("never registered", GetModuleHandleA(nullptr));
            std::exit(SeamReleases().empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // From here on calls are recorded in this process. The same unregistering as above now leaves
    // one entry, even though no such class exists.
    SeamReset();
    UnregisterClassA("never registered", GetModuleHandleA(nullptr));
    EXPECT_EQ(SeamReleases(), std::vector<std::string>{"UnregisterClassA"});
    SeamReset();
}

// A failure asked for under a name that no call consults aborts with that name, instead of silently making nothing
// fail; the name of a call declared beside its check is taken, and that call then fails.
TEST(SeamNamesDeathTest, NamesTheLayerNeverConsultsAbort)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The name lacks the final A of CreateWindowExA, the kind of near miss that would otherwise
    // let a test pass without any failure being injected.
    EXPECT_DEATH(SeamFailCall("CreateWindowEx"),
                 "SeamFailCall: the layer never consults a call named \"CreateWindowEx\"");
    // The failing call returns 0, the value GetSystemMetrics gives on failure, and the reset below
    // must lift that failure again for the count of monitors to be positive.
    SeamFailCall("GetSystemMetrics");
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 0);
    SeamReset();
    EXPECT_GT(GetSystemMetrics(SM_CMONITORS), 0);
}

using RefusalDeathTest = ::testing::Test;

// A call with an argument that the program never passes, and the function that must refuse it.
struct Refusal {
    // The function name is both shown in the trace and matched against the abort message, so it
    // must be spelled as the layer prints it. The argument text only describes the row in the
    // trace.
    const char* function;
    const char* argument;
    // Runs inside the child process of a death test, so what it does to the layer does not reach
    // the following rows.
    std::function<void()> call;
};

// A class record as the demo registers it, for a row to spoil one field of.
WNDCLASSA DemoClass()
{
    // Returned by value, so a row can change its copy without affecting another. A new row should
    // spoil one field only, or the abort no longer tells which one was refused.
    WNDCLASSA windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    windowClass.lpfnWndProc = PlainProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "Refused";
    return windowClass;
}

// Makes a window as the demo does, with one argument changed.
void CreateDemoWindow(DWORD exStyle, DWORD style, HWND parent, HINSTANCE instance)
{
    // No row registers the class "Refused" successfully, and an unknown class merely yields null.
    // The argument check must therefore come before the class lookup, or these rows would return
    // without aborting.
    CreateWindowExA(exStyle, "Refused", "refused", style, 0, 0, 64, 64, parent, nullptr, instance, nullptr);
}

// Makes the caption's font as the demo does, with its character set, precision, quality or pitch changed.
void CreateDemoFont(DWORD charSet, DWORD outPrecision, DWORD quality, DWORD pitchAndFamily)
{
    // A negative height asks for a character height of 24 units, not a cell height. The four
    // parameters are plain DWORDs, so swapping two of them at a call would compile without
    // complaint.
    CreateFontA(-24, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, charSet, outPrecision, CLIP_DEFAULT_PRECIS, quality,
                pitchAndFamily, "Courier New");
}

// Every argument, flag or field that the program never passes makes the layer name the function and abort, rather
// than half serve it.
TEST_F(RefusalDeathTest, ArgumentsTheProgramNeverPassesAbortWithTheFunctionsName)
{
    HINSTANCE own = GetModuleHandleA(nullptr);
    HINSTANCE other = reinterpret_cast<HINSTANCE>(0x400000);
    HWND someWindow = reinterpret_cast<HWND>(0x1234);
    // The accepted styles that rows build on by adding one flag, such as framed | WS_VISIBLE, so
    // the added flag is what gets refused.
    const DWORD framed = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    const DWORD exFramed = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
    const Refusal refusals[] = {
        {"GetModuleHandleA", "another module's name", [] { GetModuleHandleA("other.dll"); }},
        {"LoadIconA", "another icon", [] { LoadIconA(nullptr, MAKEINTRESOURCEA(32516)); }},
        {"LoadCursorA", "another cursor", [] { LoadCursorA(nullptr, MAKEINTRESOURCEA(32513)); }},
        {"RegisterClassA", "no record", [] { RegisterClassA(nullptr); }},
        {"RegisterClassA", "extra bytes",
         [] {
             WNDCLASSA c = DemoClass();
             c.cbWndExtra = 8;
             RegisterClassA(&c);
         }},
        {"RegisterClassA", "a menu",
         [] {
             WNDCLASSA c = DemoClass();
             c.lpszMenuName = "menu";
             RegisterClassA(&c);
         }},
        {"RegisterClassA", "CS_DBLCLKS",
         [] {
             WNDCLASSA c = DemoClass();
             c.style |= 0x0008;
             RegisterClassA(&c);
         }},
        {"RegisterClassA", "a background brush",
         [] {
             WNDCLASSA c = DemoClass();
             c.hbrBackground = reinterpret_cast<HBRUSH>(6);
             RegisterClassA(&c);
         }},
        {"RegisterClassA", "another instance",
         [other] {
             WNDCLASSA c = DemoClass();
             c.hInstance = other;
             RegisterClassA(&c);
         }},
        {"UnregisterClassA", "another instance", [other] { UnregisterClassA("OpenGL", other); }},
        {"AdjustWindowRectEx", "a menu",
         [] {
             RECT r = {0, 0, 640, 480};
             AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, TRUE, WS_EX_APPWINDOW);
         }},
        {"AdjustWindowRectEx", "WS_EX_CLIENTEDGE",
         [] {
             RECT r = {0, 0, 640, 480};
             AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0x00000200);
         }},
        {"CreateWindowExA", "WS_VISIBLE", [=] { CreateDemoWindow(exFramed, framed | WS_VISIBLE, nullptr, own); }},
        {"CreateWindowExA", "WS_MINIMIZE",
         [=] { CreateDemoWindow(exFramed, framed | 0x20000000 /* WS_MINIMIZE */, nullptr, own); }},
        {"CreateWindowExA", "WS_EX_TOPMOST",
         [=] { CreateDemoWindow(WS_EX_APPWINDOW | 0x00000008, WS_POPUP, nullptr, own); }},
        {"CreateWindowExA", "WS_EX_TOOLWINDOW", [=] { CreateDemoWindow(0x00000080, WS_POPUP, nullptr, own); }},
        {"CreateWindowExA", "a parent", [=] { CreateDemoWindow(exFramed, framed, someWindow, own); }},
        {"CreateWindowExA", "another instance", [=] { CreateDemoWindow(exFramed, framed, nullptr, other); }},
        {"ShowWindow", "SW_HIDE", [] { ShowWindow(nullptr, SW_HIDE); }},
        {"PeekMessageA", "PM_NOREMOVE",
         [] {
             // The message is left unset because the call has to abort before filling it in.
             MSG m;
             PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);
         }},
        {"PeekMessageA", "a message filter",
         [] {
             MSG m;
             PeekMessageA(&m, nullptr, WM_KEYDOWN, WM_KEYUP, PM_REMOVE);
         }},
        {"MessageBoxA", "yes, no and cancel", [] { MessageBoxA(nullptr, "t", "c", 0x3); }},
        {"MessageBoxA", "help button and flags beyond the icon", [] { MessageBoxA(nullptr, "t", "c", 0x4000); }},
        {"ChangeDisplaySettingsA", "a reset with flags", [] { ChangeDisplaySettingsA(nullptr, CDS_FULLSCREEN); }},
        {"ChangeDisplaySettingsA", "a mode without its colour depth",
         [] {
             DEVMODEA m = DemoMode();
             // Dropping the depth from dmFields is enough: the value may still stand in the
             // record, but it no longer counts as given.
             m.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
             ChangeDisplaySettingsA(&m, CDS_FULLSCREEN);
         }},
        {"ChangeDisplaySettingsA", "a mode kept in the settings (no CDS_FULLSCREEN)",
         [] {
             DEVMODEA m = DemoMode();
             ChangeDisplaySettingsA(&m, 0);
         }},
        {"ChangeDisplaySettingsA", "32 bits per pixel",
         [] {
             DEVMODEA m = DemoMode();
             m.dmBitsPerPel = 32;
             ChangeDisplaySettingsA(&m, CDS_FULLSCREEN);
         }},
        {"ChangeDisplaySettingsA", "24 bits per pixel",
         [] {
             DEVMODEA m = DemoMode();
             m.dmBitsPerPel = 24;
             ChangeDisplaySettingsA(&m, CDS_FULLSCREEN);
         }},
        {"GetDC", "the screen's device context", [] { GetDC(nullptr); }},
        {"ChoosePixelFormat", "an accumulation buffer",
         [] {
             PIXELFORMATDESCRIPTOR f = {};
             f.nSize = sizeof(f);
             f.nVersion = 1;
             f.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
             f.cAccumBits = 32;
             ChoosePixelFormat(nullptr, &f);
         }},
        {"SetPixelFormat", "another format index",
         [] {
             PIXELFORMATDESCRIPTOR f = {};
             SetPixelFormat(nullptr, 2, &f);
         }},
        {"wglMakeCurrent", "a device context without a context",
         [] { wglMakeCurrent(reinterpret_cast<HDC>(0x10), nullptr); }},
        {"CreateFontA", "a default height",
         [] { CreateFontA(0, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_TT_PRECIS, 0, 0, 0, "Courier New"); }},
        {"CreateFontA", "a width",
         [] { CreateFontA(-24, 10, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_TT_PRECIS, 0, 0, 0, "Courier New"); }},
        {"CreateFontA", "underline",
         [] { CreateFontA(-24, 0, 0, 0, FW_BOLD, 0, 1, 0, ANSI_CHARSET, OUT_TT_PRECIS, 0, 0, 0, "Courier New"); }},
        {"CreateFontA", "another character set",
         [] { CreateDemoFont(DEFAULT_CHARSET, OUT_TT_PRECIS, ANTIALIASED_QUALITY, FF_DONTCARE | DEFAULT_PITCH); }},
        {"CreateFontA", "another output precision",
         [] { CreateDemoFont(ANSI_CHARSET, OUT_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FF_DONTCARE | DEFAULT_PITCH); }},
        {"CreateFontA", "another quality",
         [] { CreateDemoFont(ANSI_CHARSET, OUT_TT_PRECIS, DEFAULT_QUALITY, FF_DONTCARE | DEFAULT_PITCH); }},
        {"CreateFontA", "a fixed pitch",
         [] { CreateDemoFont(ANSI_CHARSET, OUT_TT_PRECIS, ANTIALIASED_QUALITY, FF_DONTCARE | FIXED_PITCH); }},
        {"wglUseFontBitmapsA", "characters past 127",
         [] { wglUseFontBitmapsA(reinterpret_cast<HDC>(0x10), 32, 200, 1); }},
        {"BASSMOD_Init", "device 0", [] { BASSMOD_Init(0, 44100, 0); }},
        {"BASSMOD_Init", "device 1", [] { BASSMOD_Init(1, 44100, 0); }},
        {"BASSMOD_Init", "another rate", [] { BASSMOD_Init(-1, 48000, 0); }},
        {"BASSMOD_Init", "flags", [] { BASSMOD_Init(-1, 44100, 4); }},
        {"BASSMOD_MusicLoad", "a tune in memory", [] { BASSMOD_MusicLoad(TRUE, "XMAS2.MOD", 0, 0, 0); }},
        {"BASSMOD_MusicLoad", "an offset", [] { BASSMOD_MusicLoad(FALSE, "XMAS2.MOD", 16, 0, 0); }},
        {"BASSMOD_MusicLoad", "a length", [] { BASSMOD_MusicLoad(FALSE, "XMAS2.MOD", 0, 100, 0); }},
        {"BASSMOD_MusicLoad", "load flags without a meaning",
         [] { BASSMOD_MusicLoad(FALSE, "XMAS2.MOD", 0, 0, 0x2206 | 0x10); }},
        {"BASSMOD_MusicLoad", "the highest load flag",
         [] { BASSMOD_MusicLoad(FALSE, "XMAS2.MOD", 0, 0, 0x80000000u); }},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(std::string(refusal.function) + " with " + refusal.argument);
        // The child must die and its standard error must contain, for GetDC, "GetDC: unsupported
        // ". A plain crash or an abort naming another function does not satisfy the row.
        EXPECT_DEATH(refusal.call(), std::string(refusal.function) + ": unsupported ");
    }
}

TEST(DisplayMode, ModesLargerThanTheScreenAreRefused)
{
    // The unchanged mode must succeed first, so the refusal at the end can be put down to the size
    // alone.
    DEVMODEA mode = DemoMode();
    EXPECT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    // A null mode with no flags returns to the desktop's mode. It also undoes the switch before
    // the oversized mode is tried.
    EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    mode.dmPelsWidth = 8000;
    mode.dmPelsHeight = 6000;
    // A size beyond the screen depends on the machine, so it is answered with an error code the
    // caller can handle, where an unsupported depth or flag aborts.
    EXPECT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_BADMODE);
}

}  // namespace
