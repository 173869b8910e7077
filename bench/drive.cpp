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
