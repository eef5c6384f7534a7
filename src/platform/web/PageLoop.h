#pragma once

#include <functional>

namespace ringside {

// The browser's loop: one frame at each animation frame of the page. A page cannot block, so Run
// never returns: its caller's stack stays untouched while the frames run (the objects on it stay
// alive), and `finished` runs once after the frame that returned false.
class PageLoop {
public:
    [[noreturn]] static void Run(std::function<bool()> frame, std::function<void()> finished);
};

} // namespace ringside
