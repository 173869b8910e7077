// refusal.h -- how the platform turns away an argument the program never passes, in one wording on both systems.
#pragma once

// Writes "FUNCTION: unsupported WHAT" to standard error and aborts.
[[noreturn]] void RefuseArgument(const char* function, const char* what);
