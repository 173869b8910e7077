// renderer_threads.cpp -- on Windows the system's OpenGL driver chooses its own threads.
#include "tools/capture/renderer_threads.h"

void LeaveCoresToEncoder() {}
