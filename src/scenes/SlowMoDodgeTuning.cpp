/*
 * Reads the slow-motion dodge settings from an asset file and checks their ranges. Load returns an
 * empty text on success and the error otherwise. Checks run only while the file is still Ok, so a
 * value read after a failure is not judged.
 */
#include "scenes/SlowMoDodgeTuning.h"

#include "platform/engine/AssetFile.h"

namespace ringside {
namespace {
// With `least` at 0, [0.2, 0.8] and [0.5, 0.5] pass and [0.8, 0.2] fails. The negated condition
// also rejects NaN, which fails every comparison.
Vector2 Range(AssetFile& f, const std::string& key, float least) {
    const Vector2 range = f.Vec2(key);
    if (f.Ok() && !(range.x >= least && range.x <= range.y)) {
        f.Fail(key, "[low, high] with " + std::to_string(least) + " <= low <= high");
    }
    return range;
}

} // namespace

std::string SlowMoDodgeTuning::Load(const std::string& path, SlowMoDodgeTuning& out) {
    AssetFile f = AssetFile::Load(path);
    if (!f.Ok()) {
        return f.Error();
    }
    // Filled in place of `out`, which therefore keeps its old values on failure.
    SlowMoDodgeTuning t;
    t.DodgeFlag = f.Integer("dodgeFlag");
    if (f.Ok() && t.DodgeFlag < 0) {
        f.Fail("dodgeFlag", "a dodge flag index of 0 or more");
    }
    t.ZoneCentreRange = Range(f, "zoneCentreRange", 0.0f);
    // Range has already ensured 0 <= low <= high, so testing the high end is enough.
    if (f.Ok() && t.ZoneCentreRange.y > 1.0f) {
        f.Fail("zoneCentreRange", "zone centres inside [0, 1]");
    }
    t.ZoneScaleRange = Range(f, "zoneScaleRange", 0.0f);
    t.ZoneHalfWidthPerScale = f.PositiveNumber("zoneHalfWidthPerScale");
    t.StickSpeedRange = Range(f, "stickSpeedRange", 0.0f);
    // Range lets 0 through; this excludes it.
    if (f.Ok() && t.StickSpeedRange.x <= 0.0f) {
        f.Fail("stickSpeedRange", "sweep durations above 0 seconds");
    }
    t.TimeBarSeconds = f.NumberIn("timeBarSeconds", 0.05f, 60.0f, "a dodge time from 0.05 to 60 seconds");
    t.CatcherTopInset = f.Number("layout.catcherTopInset");
    t.BarCenter = f.Vec2("layout.bar.center");
    t.BarSize = f.Vec2("layout.bar.size");
    t.BarColor = f.Colour("layout.bar.color");
    t.TravelHalf = f.PositiveNumber("layout.travelHalf");
    t.StickSize = f.Vec2("layout.stick.size");
    t.StickColor = f.Colour("layout.stick.color");
    t.TimeBarCenter = f.Vec2("layout.timeBar.center");
    t.TimeBarSize = f.Vec2("layout.timeBar.size");
    t.TimeBarColor = f.Colour("layout.timeBar.color");
    t.TextCenter = f.Vec2("layout.text.center");
    t.TextSize = f.Vec2("layout.text.size");
    t.TextFontSize = f.PositiveNumber("layout.text.fontSize");
    if (!f.Ok()) {
        return f.Error();
    }
    out = t;
    return {};
}

} // namespace ringside
