// yields.cpp -- the points where the program hands the browser its turn: the next animation frame, a moment for
// events, or for good. Each is an asynchronous import that ASYNCIFY unwinds the program's stack for.
#include <emscripten.h>

#include "platform/web/layer.h"

// clang-format off
EM_ASYNC_JS(void, WaitForAnimationFrame, (), {
    await new Promise(function(resolve) {
        if (document.visibilityState === "hidden") {
            // no animation frames come to a hidden page: wake when it shows again
            var shown = function() {
                document.removeEventListener("visibilitychange", shown);
                resolve();
            };
            document.addEventListener("visibilitychange", shown);
        } else {
            requestAnimationFrame(function() { resolve(); });
        }
    });
});

EM_ASYNC_JS(void, WaitForEvents, (), {
    await new Promise(function(resolve) {
        var channel = new MessageChannel();
        channel.port1.onmessage = function() { resolve(); };
        channel.port2.postMessage(0);
    });
});

EM_ASYNC_JS(void, WaitForever, (), { await new Promise(function() {}); });
// clang-format on

void LayerWaitForAnimationFrame() { WaitForAnimationFrame(); }

void LayerYieldToBrowser() { WaitForEvents(); }

void LayerHoldForever() { WaitForever(); }
