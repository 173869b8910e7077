// test_main_loop.cpp -- the entry point and main loop: start-up failures, the start question, quitting, F1 switches.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/seams.h"
#include "platform/win32.h"
#include "shell/demo_window.h"
#include "shell/window_proc.h"
#include "tests/fake_scene.h"
#include "tests/fixture_module.h"
#include "tests/key_events.h"
#include "tests/layer_window.h"
#include "tests/shell_case.h"

namespace {

using Strings = std::vector<std::string>;

// Runs the program's entry point as the start-up code does.
int RunDemo() { return WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWDEFAULT); }

// Queues a press and release of one key; both reach the window before the next frame.
void TapKey(SDL_Keycode key)
{
    PushKey(key, true);
    PushKey(key, false);
}

// True when the window of the current context covers the screen in fullscreen mode.
bool CurrentWindowIsFullscreen() { return CoversItsScreen(SDL_GL_GetCurrentWindow()); }

class MainLoopTest : public ::testing::Test {
protected:
    std::string folder;
    void SetUp() override
    {
        // mkdtemp writes the folder's real name over the six X's, so this has to be a writable
        // array and not a string literal.
        char name[] = "/tmp/vz-loop.XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        ASSERT_EQ(chdir(folder.c_str()), 0);
        ASSERT_TRUE(WriteTinyModule(folder + "/XMAS2.MOD"));
        StartShellCase();
        // These globals outlive a run of the program, so values left by an earlier test would
        // otherwise carry over into this one.
        isFullscreen = true;
        isActive = true;
        std::memset(keyDown, 0, sizeof keyDown);
    }
    void TearDown() override
    {
        // Whatever the test left open, and the sound device, are let go before the folder they
        // worked in is deleted. The process stays in the deleted folder until the next SetUp
        // changes to a new one by its absolute path.
        CloseWhatTheCaseLeft();
        BASSMOD_Free();
        std::string command = "rm -rf '" + folder + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
};

// Standard error without the lines SDL's disk audio driver writes when it opens.
std::string WithoutDiskAudioNotes(const std::string& err)
{
    std::string kept;
    size_t start = 0;
    while (start < err.size()) {
        size_t end = err.find('\n', start);
        // The end is taken just past the line break, so a dropped line takes its break with it. A
        // last line without a break runs to the end of the text.
        end = end == std::string::npos ? err.size() : end + 1;
        if (err.compare(start, 10, "CRITICAL: ") != 0)
            kept += err.substr(start, end - start);
        start = end;
    }
    return kept;
}

struct StartupFailure {
    const char* name;
    const char* failingCall;  // the call made to fail, or null
    // XMAS2.MOD: "tiny" (a real module), "none" (no file), "fifo", "folder", "zero" (a link to /dev/zero), "gone" (run
    // in a working folder that was deleted), or the bytes it holds
    const char* tune;
    const char* out;  // what standard output says
    const char* err;  // what standard error says, the folder's path standing for @
    const char* box;  // the text of the "ERROR" box, or null when none is shown
};

TEST_F(MainLoopTest, EachStartupFailureExitsWithOneAndSaysWhatWasLookedFor)
{
    const StartupFailure failures[] = {
        {"wrong library version", "BASSMOD_GetVersion", "tiny", "BASSMOD version 2.0 was not loaded\n", "", nullptr},
        {"no display", "GetSystemMetrics", "tiny", "", "vornazava: no display could be opened\n", nullptr},
        {"no sound output", "BASSMOD_Init", "tiny", "", "vornazava: no sound output could be opened\n",
         "No sound output could be opened."},
        {"no tune", nullptr, "none", "",
         "vornazava: the tune \"@/XMAS2.MOD\" could not be loaded (No such file or directory)\n",
         "The tune \"@/XMAS2.MOD\" could not be loaded (No such file or directory)."},
        {"a damaged tune", nullptr, "not a module at all", "",
         "vornazava: the tune \"@/XMAS2.MOD\" could not be loaded (it is not a tune the demo can play)\n",
         "The tune \"@/XMAS2.MOD\" could not be loaded (it is not a tune the demo can play)."},
        // nothing ever writes into the FIFO: waiting on it would hang the start for good
        {"a FIFO in the tune's place", nullptr, "fifo", "",
         "vornazava: the tune \"@/XMAS2.MOD\" could not be loaded (it is not a regular file)\n",
         "The tune \"@/XMAS2.MOD\" could not be loaded (it is not a regular file)."},
        {"a folder in the tune's place", nullptr, "folder", "",
         "vornazava: the tune \"@/XMAS2.MOD\" could not be loaded (it is not a regular file)\n",
         "The tune \"@/XMAS2.MOD\" could not be loaded (it is not a regular file)."},
        {"a link to an endless device", nullptr, "zero", "",
         "vornazava: the tune \"@/XMAS2.MOD\" could not be loaded (it is not a regular file)\n",
         "The tune \"@/XMAS2.MOD\" could not be loaded (it is not a regular file)."},
        {"the working folder deleted", nullptr, "gone", "",
         "vornazava: the tune \"XMAS2.MOD\" could not be loaded (the working folder is gone)\n",
         "The tune \"XMAS2.MOD\" could not be loaded (the working folder is gone)."},
    };
    // The search goes on behind the inserted path, so text that was just put in is not searched
    // again. With a folder of 19 characters, an @ at 0 is replaced and the next search starts at
    // 19, on the slash before XMAS2.MOD.
    auto withFolder = [this](std::string text) {
        for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + folder.size()))
            text.replace(at, 1, folder);
        return text;
    };
    for (const StartupFailure& failure : failures) {
        SCOPED_TRACE(failure.name);
        // All rows share one process: the call that the previous row made to fail and the boxes it
        // recorded must be gone, or this row would fail for the wrong reason and count too many
        // boxes.
        SeamReset();
        // Silenced boxes are still recorded, which the checks on SeamBoxes() below depend on.
        SeamSilenceBoxes(true);
        const std::string tune = folder + "/XMAS2.MOD";
        // This removes the module from SetUp or the file, FIFO or link of the previous row; for
        // the link to /dev/zero only the link goes. A folder cannot be unlinked, which is why the
        // row that makes one is cleaned up by the rmdir after the run.
        unlink(tune.c_str());
        if (std::string(failure.tune) == "tiny")
            ASSERT_TRUE(WriteTinyModule(tune));
        else if (std::string(failure.tune) == "fifo")
            ASSERT_EQ(mkfifo(tune.c_str(), 0600), 0);
        else if (std::string(failure.tune) == "folder")
            ASSERT_EQ(mkdir(tune.c_str(), 0700), 0);
        else if (std::string(failure.tune) == "zero")
            ASSERT_EQ(symlink("/dev/zero", tune.c_str()), 0);
        else if (std::string(failure.tune) == "gone") {
            // Linux lets a process delete the folder it is working in. The start then has no path
            // to put before the tune's name, so the expected message of this row names XMAS2.MOD
            // alone.
            const std::string gone = folder + "/gone";
            ASSERT_EQ(mkdir(gone.c_str(), 0700), 0);
            ASSERT_EQ(chdir(gone.c_str()), 0);
            ASSERT_EQ(rmdir(gone.c_str()), 0);
        } else if (std::string(failure.tune) != "none") {
            // Any other text becomes the content of the file, while "none" leaves the place empty.
            FILE* file = std::fopen(tune.c_str(), "wb");
            ASSERT_NE(file, nullptr);
            std::fputs(failure.tune, file);
            std::fclose(file);
        }
        if (failure.failingCall)
            SeamFailCall(failure.failingCall);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int status = RunDemo();
        std::string out = testing::internal::GetCapturedStdout();
        std::string err = testing::internal::GetCapturedStderr();
        // A start that failed after opening the sound device leaves it open, and a second
        // BASSMOD_Init without a free in between fails, which would spoil the next row.
        BASSMOD_Free();
        // The "gone" row leaves the process in a deleted folder; the rows after it need a working
        // one again.
        ASSERT_EQ(chdir(folder.c_str()), 0);
        // Only the "folder" row has something to remove here. On the other rows the call fails,
        // and its result is ignored on purpose.
        rmdir(tune.c_str());
        EXPECT_EQ(status, 1);
        EXPECT_EQ(out, failure.out);
        EXPECT_EQ(WithoutDiskAudioNotes(err), withFolder(failure.err));
        if (failure.box) {
            ASSERT_EQ(SeamBoxes().size(), 1u);
            EXPECT_EQ(SeamBoxes()[0].text, withFolder(failure.box));
            EXPECT_EQ(SeamBoxes()[0].caption, "ERROR");
            EXPECT_EQ(SeamBoxes()[0].flags, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
            EXPECT_EQ(SeamBoxes()[0].owner, nullptr);
        } else
            EXPECT_TRUE(SeamBoxes().empty());
        // No scene was set up, so each of these failures ends the program before it gets as far as
        // a window's drawing.
        EXPECT_EQ(fakeScene.setUps, 0);
    }
}

// A failure of the first opening, or of the reopening that F1 asks for, ends the program with status 1 after its box;
// the frames drawn until then are all there are.
TEST_F(MainLoopTest, AnOpeningFailureExitsWithOne)
{
    const struct {
        const char* what;
        const char* call;  // the call made to fail
        int atFrame;       // the frame after which it fails and F1 is pressed; 0: from the start
        const char* box;
        // Frames count from 1. In the second row F1 is queued during frame 2, frame 3 is still
        // drawn before the loop acts on the key, and the reopening then fails, which makes 3.
        int frames;
    } rows[] = {
        {"the first opening", "GetDC", 0, "Can't Create A GL Device Context.", 0},
        {"the reopening", "CreateWindowExA", 2, "Window Creation Error.", 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // SetUp runs once for the whole test, so each row restores the starting state itself.
        StartShellCase();
        isFullscreen = true;
        isActive = true;
        std::memset(keyDown, 0, sizeof keyDown);
        SeamScriptBoxAnswers({IDNO});
        if (row.atFrame == 0)
            SeamFailCall(row.call);
        fakeScene.onFrame = [&](int frame) {
            if (frame == row.atFrame) {
                // The failure is set only now because the first opening makes the same call and
                // has to succeed.
                SeamFailCall(row.call);
                PushKey(SDLK_F1, true);
            }
        };
        EXPECT_EQ(RunDemo(), 1);
        // The first box is the start question, answered with No; the second reports the failure.
        ASSERT_EQ(SeamBoxes().size(), 2u);
        EXPECT_EQ(SeamBoxes()[1].text, row.box);
        EXPECT_EQ(fakeScene.frames, row.frames);
        EXPECT_EQ(mainWindow, nullptr);
        CloseWhatTheCaseLeft();
        BASSMOD_Free();
    }
}

struct Answer {
    int answer;
    bool fullscreen;
};

TEST_F(MainLoopTest, StartQuestionChoosesTheDisplay)
{
    for (Answer a : {Answer{IDNO, false}, Answer{IDYES, true}}) {
        SCOPED_TRACE(a.answer);
        StartShellCase();
        // Both rows start from true, so the IDNO row shows that the answer really clears the flag.
        isFullscreen = true;
        SeamScriptBoxAnswers({a.answer});
        // Starting from the opposite of what is expected makes the check fail if the run ends
        // before frame 3 has looked at the window.
        bool seenFullscreen = !a.fullscreen;
        fakeScene.onFrame = [&](int frame) {
            if (frame == 3) {
                // The window has to be looked at during a frame, while it is still the current
                // one; after RunDemo() it is too late.
                seenFullscreen = CurrentWindowIsFullscreen();
                TapKey(SDLK_ESCAPE);
            }
        };
        EXPECT_EQ(RunDemo(), 0);
        ASSERT_GE(SeamBoxes().size(), 1u);
        EXPECT_EQ(SeamBoxes()[0].text, "Would You Like To Run In Fullscreen Mode?");
        EXPECT_EQ(SeamBoxes()[0].caption, "Start FullScreen?");
        EXPECT_EQ(SeamBoxes()[0].flags, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
        EXPECT_EQ(SeamBoxes()[0].owner, nullptr);
        EXPECT_EQ(SeamBoxes().size(), 1u);
        EXPECT_EQ(isFullscreen, a.fullscreen);
        EXPECT_EQ(seenFullscreen, a.fullscreen);
        EXPECT_EQ(fakeScene.setUpTitles, Strings{"VORNAZAVA2006 Demo"});
        EXPECT_EQ(fakeScene.frames, 3);
        BASSMOD_Free();
    }
}

struct QuitWay {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*ask)();
};

TEST_F(MainLoopTest, EveryWayToQuitExitsWithZero)
{
    const QuitWay ways[] = {
        {"escape", [] { TapKey(SDLK_ESCAPE); }},
        {"close button", [] { PushWindowEvent(SDL_WINDOWEVENT_CLOSE); }},
        {"alt+F4",
         [] {
             PushKey(SDLK_LALT, true, KMOD_LALT);
             PushKey(SDLK_F4, true, KMOD_LALT);
         }},
        {"signal",
         [] {
             // SDL turns an interrupt or termination signal into this event, so pushing it tests
             // that path without signalling the test process.
             SDL_Event event = {};
             event.type = SDL_QUIT;
             SDL_PushEvent(&event);
         }},
    };
    for (const QuitWay& way : ways) {
        SCOPED_TRACE(way.name);
        StartShellCase();
        // A key still marked as down from the row before could end this run early: a set entry for
        // Escape stops the loop.
        std::memset(keyDown, 0, sizeof keyDown);
        SeamScriptBoxAnswers({IDNO});
        fakeScene.onFrame = [&](int frame) {
            if (frame == 2)
                way.ask();
        };
        EXPECT_EQ(RunDemo(), 0);
        // The request is taken before any later frame is drawn.
        EXPECT_EQ(fakeScene.frames, 2);
        // One deletion for the one scene that was set up; a run that switches displays has one for
        // each opening.
        EXPECT_EQ(fakeScene.fontDeletes, 1);
        EXPECT_EQ(mainWindow, nullptr);
        BASSMOD_Free();
    }
}

TEST_F(MainLoopTest, F1SwitchesBetweenWindowAndFullscreen)
{
    SeamScriptBoxAnswers({IDNO});
    std::vector<bool> modes;
    // The run starts in a window. F1 pressed in frame 2 takes effect after frame 3, so frame 5
    // sees fullscreen; pressed again in frame 5 it takes effect after frame 6, so frame 8 sees a
    // window again.
    fakeScene.onFrame = [&](int frame) {
        if (frame == 2 || frame == 5) {
            modes.push_back(CurrentWindowIsFullscreen());
            PushKey(SDLK_F1, true);
        }
        // The release comes a frame after the press, so that the key is still marked as down when
        // the loop looks at it.
        if (frame == 3 || frame == 6)
            PushKey(SDLK_F1, false);
        if (frame == 8) {
            modes.push_back(CurrentWindowIsFullscreen());
            TapKey(SDLK_ESCAPE);
        }
    };
    EXPECT_EQ(RunDemo(), 0);
    // The first opening and the reopenings use different titles, which tells them apart here.
    EXPECT_EQ(fakeScene.setUpTitles, (Strings{"VORNAZAVA2006 Demo", "VORNA ZAVA 2006 DEMO", "VORNA ZAVA 2006 DEMO"}));
    EXPECT_EQ(modes, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(isFullscreen);
    EXPECT_FALSE(keyDown[VK_F1]);
    EXPECT_EQ(fakeScene.fontDeletes, 3);
}

TEST_F(MainLoopTest, MinimisedWindowDrawsNothingButSwapsAndStillSwitches)
{
    SeamScriptBoxAnswers({IDNO});
    int swaps = 0, swapsWhileMinimised = 0, framesAtMinimise = 0;
    fakeScene.onFrame = [&](int frame) {
        if (frame == 2) {
            framesAtMinimise = frame;
            PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
        }
        // Waiting for the second set-up ties the end of the run to the switch: minimised in frame
        // 2, the scene draws frames 3 and 4 after reopening, and Escape comes in frame 4.
        if (fakeScene.setUps == 2 && frame == framesAtMinimise + 2)
            TapKey(SDLK_ESCAPE);
    };
    // While the window is minimised no frame is drawn and the frame hook stays silent, so the swap
    // hook has to press F1.
    SeamSetSwapHook([&] {
        ++swaps;
        // The count rises only on swaps made while inactive, and the comparison with 10 holds
        // once, so F1 is pressed a single time.
        if (!isActive && ++swapsWhileMinimised == 10) {
            EXPECT_EQ(fakeScene.frames, framesAtMinimise);
            PushKey(SDLK_F1, true);
        }
    });
    EXPECT_EQ(RunDemo(), 0);
    // At least 10, since more swaps may pass between the key press and the switch.
    EXPECT_GE(swapsWhileMinimised, 10);
    EXPECT_EQ(fakeScene.setUps, 2);
    EXPECT_EQ(fakeScene.frames, framesAtMinimise + 2);
    EXPECT_TRUE(isFullscreen);
    EXPECT_GT(swaps, swapsWhileMinimised);
}

TEST_F(MainLoopTest, F1AndEscapeOnOnePassSwitchThenEnd)
{
    SeamScriptBoxAnswers({IDNO});
    fakeScene.onFrame = [&](int frame) {
        if (frame == 3) {
            // Setting the table directly, instead of queuing key events, makes sure that the same
            // pass finds both keys down.
            keyDown[VK_ESCAPE] = true;
            keyDown[VK_F1] = true;
        }
    };
    int swaps = 0;
    SeamSetSwapHook([&] { ++swaps; });
    EXPECT_EQ(RunDemo(), 0);
    // The second title shows that the switch was carried out although the program was about to
    // end, and the frame count of 3 that the new scene drew nothing.
    EXPECT_EQ(fakeScene.setUpTitles, (Strings{"VORNAZAVA2006 Demo", "VORNA ZAVA 2006 DEMO"}));
    EXPECT_EQ(fakeScene.frames, 3);
    // The pass that set the stop flag did not present its frame.
    EXPECT_EQ(swaps, 2);
    EXPECT_EQ(fakeScene.fontDeletes, 2);
    EXPECT_EQ(mainWindow, nullptr);
}

}  // namespace
