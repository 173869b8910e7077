// tool_switches.h -- the two choices that programs beside the demo make about the Linux layer: the capture tool lets
// SDL's offscreen video driver serve its window, and the measuring programs turn the buffer swap's pacing off.
#pragma once

#include "platform/frame_pacing.h"

// Lets SDL's offscreen video driver serve the windows when there is no display (the demo itself never does).
void LayerAllowOffscreenVideo(bool allow);
