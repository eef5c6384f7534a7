/*
 * Checks how SDL mouse, touch and key events become pointer presses, moves and releases in screen
 * pixels, and also covers the pause state and the frame time figures. Small builders make zeroed
 * SDL events with just the fields a test needs, and Feed runs a list of them through one
 * translator and joins the results. The translator remembers what is held from one event to the
 * next, so the order inside each list is part of the test. The pause tracker is driven the same
 * way, by a sequence of steps on a new object.
 */
#ifdef RINGSIDE_HAS_DESKTOP

#include "platform/desktop/FrameStats.h"
#include "platform/desktop/PauseTracker.h"
#include "platform/desktop/PointerTranslator.h"

#include <gtest/gtest.h>

namespace ringside {
namespace {

// A high-DPI window: 540 x 960 points drawn into 1080 x 1920 pixels.
const WindowMetrics kRetina{540, 960, 1080, 1920};

// The default id 0 stands for a real mouse; passing SDL_TOUCH_MOUSEID instead marks the event as
// one SDL made from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// x and y are fractions of the window from 0 to 1 with y down, not points as in the mouse
// builders.
SDL_Event Finger(Uint32 type, SDL_TouchID touch, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

// The translator is taken by reference, so a press fed in one call is still held in the next call
// or in Cancel.
std::vector<PointerEvent> Feed(PointerTranslator& t, const std::vector<SDL_Event>& events,
                               const WindowMetrics& m = kRetina) {
    std::vector<PointerEvent> out;
    for (const SDL_Event& e : events) {
        for (const PointerEvent& p : t.Translate(e, m)) {
            out.push_back(p);
        }
    }
    return out;
}

TEST(WindowMetrics, WindowPointsAndTouchesMapToBottomLeftPixels) {
    struct Case {
        float X, Y;
        Vector2 FromPoint, FromTouch;
    };
    // Touch positions are fractions of the window; the same spots as the points.
    const Case cases[] = {
        {0, 0, {0, 1920}, {0, 1920}},
        {540, 960, {1080, 0}, {1080, 0}},
        {270, 480, {540, 960}, {540, 960}},
        {135, 720, {270, 480}, {270, 480}},
    };
    for (const Case& c : cases) {
        // Points are scaled by two and y is flipped: (135, 720) becomes x = 270 and y = 1920 -
        // 1440 = 480.
        EXPECT_EQ(kRetina.PointToScreen(c.X, c.Y), c.FromPoint) << c.X << "," << c.Y;
        // The divisions give 0, 0.25, 0.5, 0.75 or 1, which floats hold exactly, so no tolerance
        // is needed.
        EXPECT_EQ(kRetina.NormalisedToScreen(c.X / 540.0f, c.Y / 960.0f), c.FromTouch) << c.X << "," << c.Y;
    }
    EXPECT_EQ(kRetina.ScreenCentre(), (Vector2{540, 960}));
}

TEST(PointerTranslator, MouseDragIsPressMovesRelease) {
    PointerTranslator t;
    const auto events = Feed(t, {MouseMotion(10, 10), // not held: a finger is not on the glass
                                 MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_BUTTON_RIGHT),
                                 MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200), MouseMotion(110, 190),
                                 MouseButton(SDL_MOUSEBUTTONUP, 120, 180), MouseMotion(130, 170)});
    // Six events go in and three come out: the right button and the moves before the press and
    // after the release yield nothing.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].Action, PointerAction::Press);
    // 100 * 2 = 200 across, and 1920 - 200 * 2 = 1520 up from the bottom.
    EXPECT_EQ(events[0].Position, (Vector2{200, 1520}));
    EXPECT_EQ(events[1].Action, PointerAction::Move);
    EXPECT_EQ(events[1].Position, (Vector2{220, 1540}));
    EXPECT_EQ(events[2].Action, PointerAction::Release);
    EXPECT_EQ(events[2].Position, (Vector2{240, 1560}));
}

TEST(PointerTranslator, OneFingerOwnsThePointerAndTouchesNeverCountTwice) {
    PointerTranslator t;
    const auto events =
        Feed(t, {
                    Finger(SDL_FINGERDOWN, 5, 1, 0.5f, 0.5f),
                    MouseButton(SDL_MOUSEBUTTONDOWN, 270, 480, SDL_BUTTON_LEFT,
                                SDL_TOUCH_MOUSEID),           // SDL's copy of the touch
                    Finger(SDL_FINGERDOWN, 5, 2, 0.1f, 0.1f), // a second finger
                    Finger(SDL_FINGERMOTION, 5, 2, 0.2f, 0.2f),
                    Finger(SDL_FINGERMOTION, 5, 1, 0.25f, 0.75f),
                    Finger(SDL_FINGERUP, 5, 2, 0.2f, 0.2f),
                    Finger(SDL_FINGERUP, 5, 1, 0.25f, 0.75f),
                    MouseButton(SDL_MOUSEBUTTONUP, 270, 480, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                });
    // The second finger's press, move and lift all yield nothing, and its lift does not end the
    // first finger's hold.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].Action, PointerAction::Press);
    EXPECT_EQ(events[0].Position, (Vector2{540, 960}));
    EXPECT_EQ(events[1].Action, PointerAction::Move);
    // The first finger's own move: 0.25 * 1080 = 270 and 1920 - 0.75 * 1920 = 480.
    EXPECT_EQ(events[1].Position, (Vector2{270, 480}));
    EXPECT_EQ(events[2].Action, PointerAction::Release);
}

TEST(PointerTranslator, MouseTurnedIntoTouchesTakesTheTouchPathOnly) {
    const SDL_Event mouseDown = MouseButton(SDL_MOUSEBUTTONDOWN, 270, 480);
    const SDL_Event touchFromMouse = Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f);
    PointerTranslator plain;
    const auto normal = Feed(plain, {mouseDown, touchFromMouse});
    ASSERT_EQ(normal.size(), 1u); // the mouse press; the made-up touch is dropped
    // The same two events as above; the constructor flag alone decides which of the pair counts.
    PointerTranslator asTouch(true);
    const auto touched = Feed(asTouch, {mouseDown, touchFromMouse});
    ASSERT_EQ(touched.size(), 1u); // the touch; the mouse itself is dropped
    EXPECT_EQ(touched[0].Position, (Vector2{540, 960}));
}

TEST(PointerTranslator, SpaceTapsTheCentreAndFocusLossLetsGo) {
    PointerTranslator t;
    // One key press yields both press and release, so no key-up event is needed to let go.
    const auto tap = Feed(t, {Key(SDLK_SPACE), Key(SDLK_SPACE, 1), Key(SDLK_a)});
    ASSERT_EQ(tap.size(), 2u); // key repeat is no second tap
    EXPECT_EQ(tap[0].Action, PointerAction::Press);
    EXPECT_EQ(tap[1].Action, PointerAction::Release);
    EXPECT_EQ(tap[0].Position, (Vector2{540, 960}));
    // The tap has already released itself, leaving nothing to cancel.
    EXPECT_TRUE(t.Cancel().empty());

    // The returned events are ignored here; the call is made to leave the button held at (110,
    // 190).
    Feed(t, {MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200), MouseMotion(110, 190)});
    const auto cancelled = t.Cancel();
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(cancelled[0].Action, PointerAction::Release);
    // The release lands at the last moved position, not where the press began: 110 * 2 = 220 and
    // 1920 - 190 * 2 = 1540.
    EXPECT_EQ(cancelled[0].Position, (Vector2{220, 1540}));
    // The button's own release, after focus came back, is not a second one.
    EXPECT_TRUE(Feed(t, {MouseButton(SDL_MOUSEBUTTONUP, 110, 190)}).empty());
}

// Lost focus and minimising are separate reasons to pause. Losing focus counts once focus has been
// gained, minimising counts at any time, and restoring clears the minimised reason while leaving
// lost focus in force.
TEST(PauseTracker, PausesOnMinimiseOrLostFocusButNotBeforeFirstFocus) {
    enum Step { Gain, Lose, Minimise, Restore };
    struct Case {
        const char* Name;
        std::vector<Step> Steps;
        bool Paused;
    };
    const Case cases[] = {
        {"never focused", {}, false},
        {"focus lost without ever having it (no window manager)", {Lose}, false},
        {"focus lost", {Gain, Lose}, true},
        {"focus back", {Gain, Lose, Gain}, false},
        {"minimised, never focused", {Minimise}, true},
        {"restored", {Gain, Minimise, Restore}, false},
        {"restored but still unfocused", {Gain, Lose, Minimise, Restore}, true},
    };
    for (const Case& c : cases) {
        PauseTracker p;
        for (Step s : c.Steps) {
            switch (s) {
            case Gain:
                p.FocusGained();
                break;
            case Lose:
                p.FocusLost();
                break;
            case Minimise:
                p.Minimised();
                break;
            case Restore:
                p.Restored();
                break;
            }
        }
        EXPECT_EQ(p.IsPaused(), c.Paused) << c.Name;
    }
}

TEST(FrameStats, NearestRankMedianAndP99) {
    std::vector<double> hundred;
    // Filled from 100 down to 1, so the result cannot depend on the input being sorted already.
    for (int i = 100; i >= 1; --i) {
        hundred.push_back(i);
    }
    const FrameStats s = FrameStats::Of(hundred);
    // Nearest rank picks an actual sample, the 50th of 100, rather than the 50.5 that averaging
    // the middle two would give.
    EXPECT_EQ(s.MedianMs, 50.0);
    EXPECT_EQ(s.P99Ms, 99.0);
    // One slow frame in a hundred is the p99, not hidden by the median.
    std::vector<double> spiky(99, 2.0);
    spiky.push_back(40.0);
    // With 100 samples the rank is 0.99 * 100 = 99, and the 99th smallest is still 2.0.
    EXPECT_EQ(FrameStats::Of(spiky).P99Ms, 2.0);
    spiky.push_back(40.0);
    // With 101 samples the rank is 99.99 rounded up to 100, which is the first of the two slow
    // frames.
    EXPECT_EQ(FrameStats::Of(spiky).P99Ms, 40.0);
    EXPECT_EQ(FrameStats::Of({7.0}).P99Ms, 7.0);
    // No samples gives zero.
    EXPECT_EQ(FrameStats::Of({}).MedianMs, 0.0);
}

} // namespace
} // namespace ringside

#endif
