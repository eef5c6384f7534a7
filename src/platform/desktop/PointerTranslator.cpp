/*
 * Reduces SDL mouse, touch and space-bar events to one stream of press, move and release in screen
 * pixels with y up. Translate lets a press through only when neither mouse nor finger is held, so
 * mouseHeld_ and fingerHeld_ are never both true. Each emitted position is kept in last_, which
 * Cancel uses when it has to end a press without an event.
 */
#include "platform/desktop/PointerTranslator.h"

namespace ringside {

// For 800x600 points on 1600x1200 pixels, (100, 50) becomes (200, 1100). A width or height of zero
// points is divided as 1.
Vector2 WindowMetrics::PointToScreen(float x, float y) const {
    const float sx = static_cast<float>(PixelsWidth) / static_cast<float>(PointsWidth > 0 ? PointsWidth : 1);
    const float sy =
        static_cast<float>(PixelsHeight) / static_cast<float>(PointsHeight > 0 ? PointsHeight : 1);
    return {x * sx, static_cast<float>(PixelsHeight) - y * sy};
}

Vector2 WindowMetrics::NormalisedToScreen(float x, float y) const {
    return {x * static_cast<float>(PixelsWidth), (1.0f - y) * static_cast<float>(PixelsHeight)};
}

// Gives one release at the last emitted position, or nothing if no pointer is down. Clearing the
// flags means the real button or finger release that comes later is ignored.
std::vector<PointerEvent> PointerTranslator::Cancel() {
    std::vector<PointerEvent> out;
    if (mouseHeld_ || fingerHeld_) {
        out.push_back({PointerAction::Release, last_});
    }
    mouseHeld_ = false;
    fingerHeld_ = false;
    return out;
}

std::vector<PointerEvent> PointerTranslator::Translate(const SDL_Event& event, const WindowMetrics& metrics) {
    std::vector<PointerEvent> out;
    auto emit = [&](PointerAction action, Vector2 position) {
        out.push_back({action, position});
        last_ = position;
    };
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const SDL_MouseButtonEvent& b = event.button;
        // SDL_TOUCH_MOUSEID marks mouse events that SDL made from touches.
        if (b.which == SDL_TOUCH_MOUSEID || mouseAsTouch_ || b.button != SDL_BUTTON_LEFT) {
            break;
        }
        const Vector2 p = metrics.PointToScreen(static_cast<float>(b.x), static_cast<float>(b.y));
        if (event.type == SDL_MOUSEBUTTONDOWN && !mouseHeld_ && !fingerHeld_) {
            mouseHeld_ = true;
            emit(PointerAction::Press, p);
        } else if (event.type == SDL_MOUSEBUTTONUP && mouseHeld_) {
            mouseHeld_ = false;
            emit(PointerAction::Release, p);
        }
        break;
    }
    case SDL_MOUSEMOTION: {
        const SDL_MouseMotionEvent& m = event.motion;
        // A finger exists only while it touches, so the pointer moves only while the button is down.
        if (m.which != SDL_TOUCH_MOUSEID && !mouseAsTouch_ && mouseHeld_) {
            emit(PointerAction::Move,
                 metrics.PointToScreen(static_cast<float>(m.x), static_cast<float>(m.y)));
        }
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        const SDL_TouchFingerEvent& f = event.tfinger;
        // SDL_MOUSE_TOUCHID marks touches made from the mouse; they count only when they stand in
        // for it.
        if (f.touchId == SDL_MOUSE_TOUCHID && !mouseAsTouch_) {
            break;
        }
        const Vector2 p = metrics.NormalisedToScreen(f.x, f.y);
        // Both the device and the finger must match, so other fingers can neither move nor release
        // the pointer.
        const bool owner = fingerHeld_ && f.touchId == fingerTouch_ && f.fingerId == finger_;
        if (event.type == SDL_FINGERDOWN) {
            if (!fingerHeld_ && !mouseHeld_) {
                fingerHeld_ = true;
                fingerTouch_ = f.touchId;
                finger_ = f.fingerId;
                emit(PointerAction::Press, p);
            }
        } else if (owner && event.type == SDL_FINGERUP) {
            fingerHeld_ = false;
            emit(PointerAction::Release, p);
        } else if (owner) {
            emit(PointerAction::Move, p);
        }
        break;
    }
    case SDL_KEYDOWN:
        // Space is a tap at the centre of the screen, for playing from the keyboard.
        if (event.key.keysym.sym == SDLK_SPACE && event.key.repeat == 0 && !mouseHeld_ && !fingerHeld_) {
            emit(PointerAction::Press, metrics.ScreenCentre());
            emit(PointerAction::Release, metrics.ScreenCentre());
        }
        break;
    default:
        break;
    }
    return out;
}

} // namespace ringside
