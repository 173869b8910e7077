// startup.cpp -- the start-up code of the page's program: hands control to WinMain and ends the program with its
// result as the exit status (a main that yielded to the browser on the way does not end it by returning).
#include <cstdlib>

#include "platform/win32.h"

int main() { std::exit(WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWDEFAULT)); }
