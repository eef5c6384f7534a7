#include "platform/web/PageLoop.h"

#include <emscripten.h>
#include <utility>

namespace ringside {
namespace {

std::function<bool()> currentFrame;
std::function<void()> whenFinished;

void Step() {
    if (currentFrame()) {
        return;
    }
    emscripten_cancel_main_loop();
    currentFrame = nullptr;
    if (auto finished = std::exchange(whenFinished, nullptr)) {
        finished();
    }
}

} // namespace

void PageLoop::Run(std::function<bool()> frame, std::function<void()> finished) {
    currentFrame = std::move(frame);
    whenFinished = std::move(finished);
    // 0 frames per second: at the browser's animation frames. The last argument leaves the caller
    // by an exception that unwinds nothing, so its objects stay alive for the frames.
    emscripten_set_main_loop(Step, 0, 1);
    __builtin_unreachable();
}

} // namespace ringside
