// start_options.cpp -- reads the demo's command line and words its help and version lines, the same on every system.
#include "platform/start_options.h"

#include <cstring>

#include "data/data_files.h"
#include "platform/win32.h"

#ifndef VZ_VERSION
// Turns the argument list into a StartOptions record and builds the texts that go with it; the
// functions return strings and print nothing. ReadStartOptions doesn't stop at an unknown argument
// but collects it, and IgnoredArgumentText words the line for one such entry. VZ_VERSION is joined
// to its neighbours as an adjacent string literal, so a build that defines it must make it a
// quoted string.
#define VZ_VERSION "unknown"
#endif

StartOptions ReadStartOptions(int count, const char* const* arguments)
{
    StartOptions options = {false, false, 0, {}};
    for (int i = 0; i < count; ++i) {
        const char* argument = arguments[i];
        if (std::strcmp(argument, "--help") == 0) {
            // Whichever of the two flags comes first blocks the other, so at most one of them ends
            // up true: "--version --help" gives the version alone.
            if (!options.showVersion)
                options.showHelp = true;
        } else if (std::strcmp(argument, "--version") == 0) {
            if (!options.showHelp)
                options.showVersion = true;
        } else if (std::strcmp(argument, "--fullscreen") == 0) {
            // A later option overwrites the answer: "--fullscreen --window" ends with IDNO.
            options.startAnswer = IDYES;
        } else if (std::strcmp(argument, "--window") == 0) {
            options.startAnswer = IDNO;
        } else {
            // The comparisons are exact, so "--Help" and "--window=1" land here too.
            options.ignored.push_back(argument);
        }
    }
    return options;
}

std::string StartHelpText(const char* whereData)
{
    std::string text = "Usage: vornazava [--fullscreen | --window]\n"
                       "VORNAZAVA 2006 " VZ_VERSION
                       ", a seasonal real-time OpenGL demo: a tracker tune plays while a turning\n"
                       "present is mirrored in a frosty floor under a ring of sparkles. Without an option the demo\n"
                       "asks whether to run fullscreen.\n"
                       "\n"
                       "Options:\n"
                       "  --fullscreen  start fullscreen without asking\n"
                       "  --window      start in a 640 x 480 window without asking\n"
                       "  --help        print this help and exit\n"
                       "  --version     print the version and exit\n"
                       "Any other argument is ignored.\n"
                       "\n"
                       "Keys:\n"
                       "  Return, Escape  at the start question: Yes (fullscreen), No (a window)\n"
                       "  F1              switch between fullscreen and the window\n"
                       "  Escape          quit (so does closing the window)\n"
                       "\n"
                       "Files, read from ";
    text += whereData;
    text += ":\n";
    // Paired with kDataFiles by index, so both tables must keep the same order and length.
    static const char* const kRoles[] = {"the tune", "the floor's picture", "the cube's picture",
                                         "the sparkle's picture"};
    for (size_t i = 0; i < sizeof kDataFiles / sizeof kDataFiles[0]; ++i) {
        std::string name = kDataFiles[i];
        // Pads the name to 20 columns: 12 characters get 8 spaces. From 20 characters on it gets
        // one space, as the unsigned subtraction must not go below zero.
        text += "  " + name + std::string(name.size() < 20 ? 20 - name.size() : 1, ' ') + kRoles[i] + "\n";
    }
    return text;
}

std::string StartVersionText() { return "vornazava " VZ_VERSION "\n"; }

std::string IgnoredArgumentText(const std::string& argument)
{
    return "vornazava: ignoring the argument \"" + argument + "\" (see vornazava --help)\n";
}
