// main_loop.cpp -- the demo's entry point: starts the music, asks about fullscreen, runs the message and frame loop.
#include <cstdio>

#include "platform/win32.h"
#include "scene/frame.h"
#include "shell/demo_window.h"
#include "shell/window_proc.h"

static const char kTuneFile[] = "XMAS2.MOD";
static const DWORD kTuneFlags = 0x2206;  // loop for ever, volume ramping, soft stereo, gentle interpolation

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
    if (!BASSMOD_Init(-1, 44100, 0)) {
        std::fprintf(stderr, "vornazava: no sound output could be opened\n");
        return 1;
    }
    if (!BASSMOD_MusicLoad(FALSE, kTuneFile, 0, 0, kTuneFlags)) {
        std::fprintf(stderr, "vornazava: the tune \"%s\" could not be loaded\n", kTuneFile);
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
