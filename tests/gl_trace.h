// gl_trace.h -- for the trace tests: records the GL, GLU and font calls of the scene as text, one call a line.
#pragma once

#include <string>

// Starts recording the calls made from now on into an empty trace.
void StartGlTrace();

// Stops recording and gives the calls recorded since StartGlTrace.
std::string StopGlTrace();
