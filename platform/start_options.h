// start_options.h -- the demo's command line: help, the version, and the start question answered beforehand.
#pragma once

#include <string>
#include <vector>

// The caption of the shell's start question, the one box that the command line may answer beforehand.
const char kStartQuestionCaption[] = "Start FullScreen?";

// What the command line asks for.
struct StartOptions {
    bool showHelp;                     // --help: print the help and exit
    bool showVersion;                  // --version: print the version and exit
    int startAnswer;                   // IDYES for --fullscreen, IDNO for --window, 0 to ask as always
    std::vector<std::string> ignored;  // every other argument, in order
};

// Reads the arguments after the program's name; the last of --fullscreen and --window counts, and --help or
// --version, whichever comes first, stands before both.
StartOptions ReadStartOptions(int count, const char* const* arguments);

// The help: what the demo is, its options, its keys and the files it reads; whereData says where it looks for them.
std::string StartHelpText(const char* whereData);

// The one line of the version.
std::string StartVersionText();

// The one line that says an argument is ignored.
std::string IgnoredArgumentText(const std::string& argument);

// Has the start question, when the shell asks it, answered with answer (IDYES or IDNO) without being shown; each
// system's layer keeps the answer.
void AnswerStartQuestion(int answer);
