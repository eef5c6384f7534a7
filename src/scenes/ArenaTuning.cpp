/*
 * Fills a local ArenaTuning from an asset file, value by value, and hands it to the caller only
 * when the whole read has succeeded. One AssetFile carries the error state through Load and its
 * helpers. Range checks run only while it is still Ok, so a value left by a failed read is not
 * judged and an earlier problem is not followed by a misleading range error. The list loops stop
 * on the same flag.
 */
#include "scenes/ArenaTuning.h"

#include "platform/engine/AssetFile.h"

namespace ringside {
namespace {

// Reads the list by index (key.0, key.1 and so on). The minimum is no maximum: with four required,
// six colours pass and all six are kept.
std::vector<Color> Colours(AssetFile& f, const std::string& key, std::size_t atLeast) {
    std::vector<Color> out;
    const std::size_t n = f.Count(key);
    for (std::size_t i = 0; i < n && f.Ok(); ++i) {
        out.push_back(f.Colour(key + "." + std::to_string(i)));
    }
    if (f.Ok() && n < atLeast) {
        f.Fail(key, "at least " + std::to_string(atLeast) + " colours");
    }
    return out;
}

ArenaColor Pair(AssetFile& f, const std::string& key) {
    return {f.Colour(key + ".ray"), f.Colour(key + ".glow")};
}

// The test is !(value > 0) rather than value <= 0, so that NaN is refused as well as zero and
// negatives.
void Positive(AssetFile& f, const std::string& key, float value) {
    if (f.Ok() && !(value > 0.0f)) {
        f.Fail(key, "a positive number");
    }
}

} // namespace

std::string ArenaTuning::Load(const std::string& path, ArenaTuning& out) {
    AssetFile f = AssetFile::Load(path);
    if (!f.Ok()) {
        return f.Error();
    }
    ArenaTuning t;
    t.RingHalf = f.Number("ring.half");
    Positive(f, "ring.half", t.RingHalf);
    t.PostHeight = f.Number("ring.postHeight");
    for (std::size_t i = 0, n = f.Count("ring.ropeHeights"); i < n && f.Ok(); ++i) {
        t.RopeHeights.push_back(f.Number("ring.ropeHeights." + std::to_string(i)));
    }
    // The rope heights must be read before this, because their number is the minimum here: three
    // heights need at least three colours.
    t.RopeColors = Colours(f, "ring.ropeColors", t.RopeHeights.size());
    t.RopeRadius = f.Number("ring.ropeRadius");
    t.SkirtColor = f.Colour("ring.skirtColor");
    t.CanvasColor = f.Colour("ring.canvasColor");
    t.LogoColor = f.Colour("ring.logoColor");
    t.LogoDiameter = f.Number("ring.logoDiameter");
    t.PostColor = f.Colour("ring.postColor");
    t.CapColor = f.Colour("ring.capColor");
    t.PadColors = Colours(f, "ring.padColors", 4);

    t.FloorSize = f.Number("hall.floorSize");
    t.FloorColor = f.Colour("hall.floorColor");

    t.Tiers = f.Integer("stands.tiers");
    t.FirstHalf = f.Number("stands.firstHalf");
    Positive(f, "stands.firstHalf", t.FirstHalf);
    t.TierStep = f.Number("stands.tierStep");
    t.FirstSeatHeight = f.Number("stands.firstSeatHeight");
    t.TierRise = f.Number("stands.tierRise");
    t.StepColor = f.Colour("stands.stepColor");
    t.SeatSpacing = f.Number("stands.seatSpacing");
    Positive(f, "stands.seatSpacing", t.SeatSpacing);
    t.Segments = f.Integer("stands.segments");
    if (f.Ok() && t.Segments < 1) {
        f.Fail("stands.segments", "a count of at least 1");
    }

    t.AnimatedTiers = f.Integer("crowd.animatedTiers");
    // Needs Tiers read first: with 5 tiers, 0 to 5 pass and 6 fails. A negative tier count leaves
    // no valid answer, so it ends in this error too.
    if (f.Ok() && (t.AnimatedTiers < 0 || t.AnimatedTiers > t.Tiers)) {
        f.Fail("crowd.animatedTiers", "a count from 0 to stands.tiers");
    }
    const int seed = f.Integer("crowd.seed");
    // The seed is read as a signed number so that a negative one can be refused before the cast
    // below, which would turn -1 into 4294967295.
    if (f.Ok() && seed < 0) {
        f.Fail("crowd.seed", "a seed of 0 or more");
    }
    t.CrowdSeed = static_cast<std::uint32_t>(seed);
    t.EmptySeat = f.Number("crowd.emptySeat");
    t.Jitter = f.Number("crowd.jitter");
    t.RaisedArm = f.Number("crowd.raisedArm");
    t.Heights = f.Vec2("crowd.heights");
    t.Skins = Colours(f, "crowd.skins", 1);
    t.Shirts = Colours(f, "crowd.shirts", 1);
    t.Pants = Colours(f, "crowd.pants", 1);

    for (std::size_t i = 0, n = f.Count("lights.sources"); i < n && f.Ok(); ++i) {
        t.RaySources.push_back(f.Vec3("lights.sources." + std::to_string(i)));
    }
    t.RayAim = f.Number("lights.aim");
    t.RayWidth = f.Number("lights.width");
    t.SceneColors = Pair(f, "lights.sceneColors");
    for (std::size_t i = 0, n = f.Count("lights.pairs"); i < n && f.Ok(); ++i) {
        t.RayColors.push_back(Pair(f, "lights.pairs." + std::to_string(i)));
    }
    // A loop that runs zero times reports nothing, so an empty list needs its own check.
    if (f.Ok() && t.RayColors.empty()) {
        f.Fail("lights.pairs", "at least one colour pair");
    }
    if (!f.Ok()) {
        return f.Error();
    }
    // The move replaces the caller's lists as a whole, so loading twice into one object does not
    // append to the old ropes, seats' colours or lights.
    out = std::move(t);
    return {};
}

} // namespace ringside
