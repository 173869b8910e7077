// video_options.cpp -- the public face of the layer's choices about the video driver and the buffer swap.
#include "platform/video_options.h"

#include "platform/layer.h"

void PlatformAllowOffscreenVideo(bool allow) { LayerAllowOffscreenVideo(allow); }

void PlatformPaceFrames(bool paced) { LayerPaceFrames(paced); }
