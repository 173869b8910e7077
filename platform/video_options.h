// video_options.h -- choices about the video driver and the buffer swap that programs beside the demo may make.
#pragma once

// Lets SDL's offscreen video driver serve windows and GL contexts when there is no display (off by default).
void PlatformAllowOffscreenVideo(bool allow);
// Paces the buffer swap to the display's refresh where the driver does not (on by default); measurements of the
// unpaced frame rate turn it off.
void PlatformPaceFrames(bool paced);
