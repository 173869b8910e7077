// drive.cpp -- runs the demo's entry point in-process and feeds it keys and messages like the real keyboard.
#include "bench/drive.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/win32.h"

int RunDemoEntry() { return WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWDEFAULT); }

void EnterRunFolder(const char* folder)
{
    if (!folder || chdir(folder) != 0) {
        std::fprintf(stderr, "cannot enter the run folder %s\n", folder ? folder : "(none)");
        std::exit(2);
    }
}

void PushKey(SDL_Keycode key, bool down)
{
    SDL_Event event = {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&event);
}

bool PumpMessages()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT)
            return false;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return true;
}
