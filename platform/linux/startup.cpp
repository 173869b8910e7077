// startup.cpp -- the start-up code of the demo: hands control to WinMain and returns its result as the exit status.
#include "platform/win32.h"

int main() { return WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWDEFAULT); }
