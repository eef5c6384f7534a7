/*
 * Tests a point against the stored rectangles, whose right and bottom edges lie outside, so
 * adjoining ones share no point.
 */
#include "platform/desktop/ImmediateHitArea.h"

namespace ringside {

bool ImmediateHitArea::Contains(float x, float y) const {
    for (const Rect& r : rects_) {
        if (x >= r.X && x < r.X + r.Width && y >= r.Y && y < r.Y + r.Height) {
            return true;
        }
    }
    return false;
}

} // namespace ringside
