/*
 * Reads the slingshot's aim settings from an asset file into a local copy, checks them, and hands
 * them out only once no problem is left. The last check runs the mini-game's own curve code at
 * sample drags to find where the first dot can go, and refuses a wander rectangle with a corner
 * outside that area. That step divides by the dot count, so it has to come after the check of the
 * count.
 */
#include "scenes/ParabolaAimTuning.h"

#include "minigames/ParabolaAimMiniGame.h"
#include "platform/engine/AssetFile.h"
#include "platform/engine/TextFormat.h"

#include <algorithm>

namespace ringside {
namespace {
// Each axis of the first dot depends on that axis of the drag alone, and linearly on the drag
// amount either way, so its extremes are reached with no drag or a full drag.
Vector2 Reach(const ParabolaAimTuning& t, bool horizontal) {
    // The first dot's place on the curve: 10 dots give 0.1. DotCount must not be 0 here, which
    // Load ensures before it asks for the reach.
    const float t0 = 1.0f / static_cast<float>(t.DotCount);
    // Holds a range, not a point: x is the lowest value seen and y the highest. The reversed seeds
    // let the first sample replace both.
    Vector2 reach{1e9f, -1e9f};
    // Zero is sampled as well because the slope may differ between the two directions, which can
    // put an extreme at rest.
    for (const float drag : {-2.0f, 0.0f, 2.0f}) {
        const Vector2 delta = horizontal ? Vector2{drag, 0.0f} : Vector2{0.0f, drag};
        const ParabolaControlPoints p = ParabolaAimMiniGame::ControlPointsFor(
            delta, t.FinalPosBorderVecX, t.FinalPosBorderVecY, t.LeftMidPosBorder);
        const Vector2 dot = ParabolaAimMiniGame::CurvePoint(p.Tip, p.Mid, t.StartPoint, t0);
        const float v = horizontal ? dot.x : dot.y;
        reach = {std::min(reach.x, v), std::max(reach.y, v)};
    }
    return reach;
}
} // namespace

Vector2 ParabolaAimTuning::FirstDotReachX() const {
    return Reach(*this, true);
}

Vector2 ParabolaAimTuning::FirstDotReachY() const {
    return Reach(*this, false);
}

std::string ParabolaAimTuning::Load(const std::string& path, ParabolaAimTuning& out) {
    AssetFile f = AssetFile::Load(path);
    if (!f.Ok()) {
        return f.Error();
    }
    ParabolaAimTuning t;
    t.CameraHalfHeight = f.PositiveNumber("cameraHalfHeight");
    t.LeftTopMax = f.Vec2("leftTopMax");
    t.RightBotMax = f.Vec2("rightBotMax");
    t.MaxStepLength = f.NumberIn("maxStepLength", 0.05f, 60.0f, "a pulse length from 0.05 to 60 seconds");
    t.PerfectBot = f.Number("perfectBot");
    t.GoodBot = f.Number("goodBot");
    // Equal limits pass, as do 0.4 and 0.8; a goodBot of 0.9 with a perfectBot of 0.8 fails.
    // Asking f.Ok() first keeps the check off values whose read has already failed.
    if (f.Ok() && !(t.GoodBot >= 0.0f && t.GoodBot <= t.PerfectBot && t.PerfectBot <= 1.0f)) {
        f.Fail("perfectBot", "0 <= goodBot <= perfectBot <= 1");
    }
    t.CircleRadius = f.PositiveNumber("circleRadius");
    t.StartPoint = f.Vec2("startPoint");
    t.DotCount = f.Integer("dotCount");
    if (f.Ok() && !(t.DotCount >= 1 && t.DotCount <= 64)) {
        f.Fail("dotCount", "a whole number of dots from 1 to 64");
    }
    t.FinalPosBorderVecX = f.Vec2("finalPosBorderVecX");
    t.FinalPosBorderVecY = f.Vec2("finalPosBorderVecY");
    t.LeftMidPosBorder = f.Number("leftMidPosBorder");
    t.CatcherTopInset = f.Number("layout.catcherTopInset");
    t.DotSize = f.PositiveNumber("layout.dotSize");
    t.AimLabelSize = f.PositiveNumber("layout.aimLabelSize");
    t.GripSize = f.Vec2("layout.gripSize");
    if (f.Ok() && !(t.GripSize.x > 0.0f && t.GripSize.y > 0.0f)) {
        f.Fail("layout.gripSize", "a width and a height above 0");
    }
    t.GripAlpha = f.Alpha("layout.gripAlpha");
    t.MidPoint = f.Vec2("layout.midPoint");
    t.AimUnderAlpha = f.Alpha("layout.aimUnderAlpha");
    if (f.Ok()) {
        // An aim that wanders where no drag can bring the first dot could never be hit.
        const Vector2 x = t.FirstDotReachX();
        const Vector2 y = t.FirstDotReachY();
        const auto inside = [](float v, Vector2 range) { return v >= range.x && v <= range.y; };
        // The reach is a plain interval on each axis, so two opposite corners inside it put the
        // whole rectangle inside. The limits themselves count as reachable.
        for (const auto& [key, corner] :
             {std::pair{"leftTopMax", t.LeftTopMax}, std::pair{"rightBotMax", t.RightBotMax}}) {
            if (f.Ok() && !(inside(corner.x, x) && inside(corner.y, y))) {
                f.Fail(key,
                       FormatText(
                           "a corner the first dot can reach: x in [{:.0f}, {:.0f}], y in [{:.0f}, {:.0f}]",
                           x.x, x.y, y.x, y.y));
            }
        }
    }
    if (!f.Ok()) {
        return f.Error();
    }
    // Assigned last, so a failed load leaves the caller's values as they were.
    out = t;
    return {};
}

} // namespace ringside
