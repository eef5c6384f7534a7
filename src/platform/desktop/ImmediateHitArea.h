#pragma once

#include <vector>

namespace ringside {

// Where the immediate-mode windows (the log console's button and panel) were drawn in the last frame,
// in window points: a press that lands there is theirs, any other the game's. ImGui's own capture flag
// is worked out at the start of a frame from where the pointer was then, so right after the console's
// button was used it would still claim a press that lands elsewhere in the next frame.
class ImmediateHitArea {
public:
    void Clear() { rects_.clear(); }
    void Add(float x, float y, float width, float height) { rects_.push_back({x, y, width, height}); }
    bool Contains(float x, float y) const;

private:
    struct Rect {
        float X, Y, Width, Height;
    };
    std::vector<Rect> rects_;
};

} // namespace ringside
