// renderer_threads.cpp -- Mesa's software renderer (llvmpipe) on a quarter of the cores, at most four.
#include "tools/capture/renderer_threads.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "tools/capture/core_count.h"

static const int kCoresPerRendererThread = 4;  // a quarter of the cores draw, the rest encode
static const int kMostRendererThreads = 4;     // more do not draw a 640 x 480 picture sooner

void LeaveCoresToEncoder()
{
    // llvmpipe starts a thread for each core and waits for all of them at every frame: among the encoder's threads,
    // that wait grows with their number
    int threads = std::clamp((MachineCoreCount() + kCoresPerRendererThread - 1) / kCoresPerRendererThread, 1,
                             kMostRendererThreads);
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}
