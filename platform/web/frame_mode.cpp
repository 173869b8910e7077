// frame_mode.cpp -- the page's `?frame=N` parameter: which frame to draw unpaced and hold, for comparisons.
#include <emscripten.h>

#include "platform/web/layer.h"

// The N of `frame=N` in the page's query, 0 when it is missing or not a whole number from 1 to 1,000,000.
// clang-format off
EM_JS(int, ReadFrameParameter, (), {
    var value = new URLSearchParams(window.location.search).get("frame");
    if (value === null || !/^[0-9]{1,7}$/.test(value))
        return 0;
    var n = parseInt(value, 10);
    return n >= 1 && n <= 1000000 ? n : 0;
});
// clang-format on

int LayerFrameTarget()
{
    static int target = -1;
    if (target < 0)
        target = ReadFrameParameter();
    return target;
}
