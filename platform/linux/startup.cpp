// startup.cpp -- the start-up code of the demo: reads the command line, then hands control to WinMain and returns its
// result as the exit status.
#include <csignal>
#include <cstdio>

#include "platform/linux/tool_switches.h"
#include "platform/start_options.h"
#include "platform/win32.h"

int main(int argc, char** argv)
{
    StartOptions options = ReadStartOptions(argc - 1, argv + 1);
    // help and version are printed before anything else starts: no sound output, no display
    if (options.showHelp || options.showVersion) {
        std::string text = options.showHelp
                               ? StartHelpText("the folder it runs in (the vornazava command starts it in its data "
                                               "folder)")
                               : StartVersionText();
        std::fputs(text.c_str(), stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    for (const std::string& argument : options.ignored)
        std::fputs(IgnoredArgumentText(argument).c_str(), stderr);
    if (options.startAnswer)
        AnswerStartQuestion(options.startAnswer);
    // a termination signal ends the demo in time whatever its display does
    LayerWantEndingDeadline();
    // a display server that dies while the driver writes to it ends the demo through the lost display's line and
    // status, not by the broken pipe's signal
    std::signal(SIGPIPE, SIG_IGN);
    return WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWDEFAULT);
}
