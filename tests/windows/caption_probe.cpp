// caption_probe.cpp -- draws the demo up to a frame of the fan program in a real demo window, then the caption alone
// in the state that frame leaves, and reports the caption's lit pixels: the font lists are the platform's own.
#include <cstdio>
#include <vector>

#include "platform/frame_pacing.h"
#include "platform/win32.h"
#include "scene/caption.h"
#include "scene/frame.h"
#include "shell/demo_window.h"

static const int kWidth = 640, kHeight = 480;
static const int kFanFrame = 1320;  // a frame of the fan program, the one with the caption

// Hands every waiting message to the window procedure.
static void DrainMessages()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

int main()
{
    if (!OpenDemoWindow("VORNAZAVA2006 Demo", kWidth, kHeight, 16, false))
        return 2;
    LayerPaceFrames(false);  // the frames up to the one wanted as fast as they come
    while (frameCount != kFanFrame) {
        DrainMessages();
        RenderFrame();
        SwapBuffers(windowDC);
    }
    const int program = sparklePhase;
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawCaption();
    glFinish();
    std::vector<unsigned char> pixels(static_cast<size_t>(kWidth) * kHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    int lit = 0, left = kWidth, right = -1, bottom = kHeight, top = -1;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const unsigned char* pixel = &pixels[3 * (static_cast<size_t>(y) * kWidth + x)];
            if (pixel[0] + pixel[1] + pixel[2] < 24)
                continue;
            ++lit;
            left = x < left ? x : left;
            right = x > right ? x : right;
            bottom = y < bottom ? y : bottom;
            top = y > top ? y : top;
        }
    std::printf("program %d frame %d lit %d width %d height %d\n", program, frameCount, lit, right - left + 1,
                top - bottom + 1);
    std::fflush(stdout);
    CloseDemoWindow();
    return 0;
}
