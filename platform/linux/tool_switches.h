// tool_switches.h -- the choices that the programs make about the Linux layer: the capture tool lets SDL's offscreen
// video driver serve its window, the measuring programs turn the buffer swap's pacing off, and the demo's own start-up
// has a termination signal end it in time whatever the display does.
#pragma once

#include "platform/frame_pacing.h"

// Lets SDL's offscreen video driver serve the windows when there is no display (the demo itself never does).
void LayerAllowOffscreenVideo(bool allow);
// Asks that a termination signal end the program within two seconds whatever the display does (the demo's start-up;
// the tools keep their own handling of the signals).
void LayerWantEndingDeadline();
