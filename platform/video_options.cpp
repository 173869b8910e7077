// video_options.cpp -- the public face of the layer's video driver choices.
#include "platform/video_options.h"

#include "platform/layer.h"

void PlatformAllowOffscreenVideo(bool allow) { LayerAllowOffscreenVideo(allow); }
