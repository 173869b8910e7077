// video_options.h -- choices about the video driver that programs beside the demo may make before the first window.
#pragma once

// Lets SDL's offscreen video driver serve windows and GL contexts when there is no display (off by default).
void PlatformAllowOffscreenVideo(bool allow);
