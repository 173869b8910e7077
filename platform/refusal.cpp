// refusal.cpp -- how the platform turns away an argument the program never passes: it names the function and aborts.
#include "platform/refusal.h"

#include <cstdio>
#include <cstdlib>

void RefuseArgument(const char* function, const char* what)
{
    std::fprintf(stderr, "%s: unsupported %s\n", function, what);
    std::fflush(stderr);
    std::abort();
}
