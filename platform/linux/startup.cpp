// startup.cpp -- the start-up code of the demo: hands control to WinMain and returns its result as the exit status.
#include "platform/linux/tool_switches.h"
#include "platform/win32.h"

// A termination signal ends the demo in time whatever its display does, then WinMain runs.
int main()
{
    LayerWantEndingDeadline();
    return WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWDEFAULT);
}
