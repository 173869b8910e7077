// main_loop.cpp -- the demo's entry point: starts the music, asks about fullscreen, runs the message and frame loop.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/data_files.h"
#include "platform/data_place.h"
#include "platform/open_file.h"
#include "platform/win32.h"
#include "scene/frame.h"
#include "shell/demo_window.h"
#include "shell/window_proc.h"

static const DWORD kTuneFlags = 0x2206;  // loop for ever, volume ramping, soft stereo, gentle interpolation

// Tells the viewer why the demo cannot start: a line on standard error and an "ERROR" box with the same words.
static void ReportStartFailure(const std::string& what)
{
    std::fprintf(stderr, "vornazava: %s\n", what.c_str());
    std::fflush(stderr);
    std::string text = what + ".";
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    MessageBoxA(nullptr, text.c_str(), "ERROR", MB_OK | MB_ICONEXCLAMATION);
}

// Says which file the tune was looked for in, and why it did not load.
static std::string TuneFailure()
{
    std::string where;
    std::string why = "it is not a tune the demo can play";
    // never waits: a FIFO in the tune's place would hold the start for good
    FILE* tune = OpenRegularFile(kTuneFile);
    if (tune)
        fclose(tune);
    else if (!FileOpens(kTuneFile))
        why = std::strerror(errno);
    else
        why = "it is not a regular file";  // a folder, a FIFO or a device in the tune's place
    if (!PlaceDataFile(kTuneFile, &where))
        why = kWorkingFolderGone;
    return "the tune \"" + where + "\" could not be loaded (" + why + ")";
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand)
{
    (void)instance;
    (void)previousInstance;
    (void)commandLine;
    (void)showCommand;
    MSG message = {};
    bool stop = false;

    if (BASSMOD_GetVersion() != 2) {
        std::printf("BASSMOD version 2.0 was not loaded\n");
        std::fflush(stdout);
        return 1;
    }
    // without a display no box can be shown and no window made: one line says so, and nothing starts
    if (GetSystemMetrics(SM_CMONITORS) == 0) {
        std::fprintf(stderr, "vornazava: no display could be opened\n");
        return 1;
    }
    if (!BASSMOD_Init(-1, 44100, 0)) {
        ReportStartFailure("no sound output could be opened");
        return 1;
    }
    if (!BASSMOD_MusicLoad(FALSE, kTuneFile, 0, 0, kTuneFlags)) {
        ReportStartFailure(TuneFailure());
        return 1;
    }
    BASSMOD_MusicPlay();

    if (MessageBoxA(nullptr, "Would You Like To Run In Fullscreen Mode?", "Start FullScreen?",
                    MB_YESNO | MB_ICONQUESTION) == IDNO)
        isFullscreen = false;

    if (!OpenDemoWindow("VORNAZAVA2006 Demo", 640, 480, 16, isFullscreen))
        return 1;

    for (;;) {
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT)
                break;
            TranslateMessage(&message);
            DispatchMessageA(&message);
            continue;
        }

        if (isActive && !RenderFrame())
            stop = true;
        if (!stop) {
            if (keyDown[VK_ESCAPE])
                stop = true;
            else
                SwapBuffers(windowDC);
        }

        if (keyDown[VK_F1]) {
            keyDown[VK_F1] = false;
            CloseDemoWindow();
            isFullscreen = !isFullscreen;
            if (!OpenDemoWindow("VORNA ZAVA 2006 DEMO", 640, 480, 16, isFullscreen))
                return 1;
        }

        if (stop)
            break;
    }

    CloseDemoWindow();
    BASSMOD_Free();
    return stop ? 0 : static_cast<int>(message.wParam);
}
