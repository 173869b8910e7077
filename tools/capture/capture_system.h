// capture_system.h -- what the capture asks of each system: its stop signals caught, getting it ready for a context,
// and its words for the last failed call.
#pragma once

#include <string>

// Readies the system for the hidden window and context, clearing its record of the last error (on Linux, SDL's
// offscreen driver is allowed when there is no display).
void PrepareCaptureSystem();
// What the system said about the last failed call, or an empty text.
std::string CaptureSystemError();
// Has the system's requests to end (Ctrl+C, a termination) call stop, without restarting the wait they cut short.
void CatchStopSignals(void (*stop)(int));
