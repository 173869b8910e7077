// frame_pacing.h -- the buffer swap's frame pacing, one code for Linux and Windows: where the driver returns before
// a refresh interval has passed, the wait that ends the interval, so that every animation keeps the same speed.
#pragma once

// The refresh rate taken when the display does not tell its own, in Hz.
const int kUnknownRefreshRate = 60;

// Turns the buffer swap's frame pacing on (the default) or off (the capture tool and the measuring programs).
void LayerPaceFrames(bool paced);
// After a buffer swap on a display of refreshRate Hz (0: unknown): when the swap came back well before one refresh
// interval since the last, waits until that interval is over.
void PaceSwap(int refreshRate);
// In place of a frame that is not shown (a minimised or hidden window): waits one refresh interval of a display of
// refreshRate Hz (0: unknown), so that an idle program does not spin.
void PaceIdleFrame(int refreshRate);
