// capture_system.h -- what the capture's context asks of each system: getting it ready for a context, and its words
// for the last failed call.
#pragma once

#include <string>

// Readies the system for the hidden window and context, clearing its record of the last error (on Linux, SDL's
// offscreen driver is allowed when there is no display).
void PrepareCaptureSystem();
// What the system said about the last failed call, or an empty text.
std::string CaptureSystemError();
