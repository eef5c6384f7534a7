/*
 * Reads the punching machine's model, from its placement and fixed parts to the bag, bars and
 * labels, and checks the sizes that the builder turns into shapes and a physics body. Helpers and
 * loops share one AssetFile, whose error state makes the later range checks stand back once
 * something has failed. The result is built in a local object, so a failed load returns its error
 * and leaves the caller's tuning as it was.
 */
#include "scenes/AutomatTuning.h"

#include "platform/engine/AssetFile.h"

namespace ringside {
namespace {

void Positive(AssetFile& f, const std::string& key, float value) {
    if (f.Ok() && !(value > 0.0f)) {
        f.Fail(key, "a positive number");
    }
}

// All three axes must be above zero, since the size becomes the part's scale; one zero would
// flatten the part.
void PositiveSize(AssetFile& f, const std::string& key, Vector3 size) {
    if (f.Ok() && !(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f)) {
        f.Fail(key, "three positive sizes");
    }
}

// Returns a label even when a read has failed; that is fine because Load then discards the whole
// tuning.
AutomatTuning::Label LabelAt(AssetFile& f, const std::string& key) {
    AutomatTuning::Label label;
    label.Position = f.Vec3(key + ".position");
    label.Size = f.Number(key + ".size");
    Positive(f, key + ".size", label.Size);
    label.TextColor = f.Colour(key + ".color");
    return label;
}

} // namespace

std::string AutomatTuning::Load(const std::string& path, AutomatTuning& out) {
    AssetFile f = AssetFile::Load(path);
    if (!f.Ok()) {
        return f.Error();
    }
    AutomatTuning t;
    t.Position = f.Vec3("placement.position");
    t.Angles = f.Vec3("placement.angles");
    for (std::size_t i = 0, n = f.Count("parts"); i < n && f.Ok(); ++i) {
        const std::string key = "parts." + std::to_string(i);
        Part part;
        part.Name = f.Text(key + ".name");
        const std::string shape = f.Text(key + ".shape");
        // A name ShapeByName does not know and a known shape outside these four end in the same
        // error. The Ok test on that branch keeps a failed read of the name from being reported as
        // a wrong shape.
        if (const auto known = ShapeByName(shape);
            known && (*known == PrimitiveShape::Box || *known == PrimitiveShape::Sphere ||
                      *known == PrimitiveShape::Cylinder || *known == PrimitiveShape::Capsule)) {
            part.Shape = *known;
        } else if (f.Ok()) {
            f.Fail(key + ".shape", "Box, Sphere, Cylinder or Capsule");
        }
        part.Position = f.Vec3(key + ".position");
        part.Size = f.Vec3(key + ".size");
        PositiveSize(f, key + ".size", part.Size);
        // Angles are the one optional key of a part; without them the part keeps its default
        // angles.
        if (f.Has(key + ".angles")) {
            part.Angles = f.Vec3(key + ".angles");
        }
        part.PartColor = f.Colour(key + ".color");
        // A part that failed a check is still added, but the loop then ends and the final check
        // drops the list with it.
        t.Parts.push_back(std::move(part));
    }

    t.BagPosition = f.Vec3("bag.position");
    t.BagMass = f.Number("bag.mass");
    Positive(f, "bag.mass", t.BagMass);
    t.BagRadius = f.Number("bag.radius");
    Positive(f, "bag.radius", t.BagRadius);
    t.BagHeight = f.Number("bag.height");
    // The builder makes the bag a capsule, whose two round ends alone take up twice the radius.
    // With a radius of 0.16 the height must be at least 0.32, which gives a plain sphere. The
    // radius has to be read first.
    if (f.Ok() && !(t.BagHeight >= 2.0f * t.BagRadius)) {
        f.Fail("bag.height", "a height of at least twice bag.radius");
    }
    t.Strap = f.Number("bag.strap");
    Positive(f, "bag.strap", t.Strap);
    t.BagDamping = f.Number("bag.damping");
    t.SwingLimit = f.Number("bag.swingLimit");
    Positive(f, "bag.swingLimit", t.SwingLimit);
    t.BagColor = f.Colour("bag.color");
    t.BandColor = f.Colour("bag.bandColor");
    t.StrapColor = f.Colour("bag.strapColor");
    t.BandWidth = f.Number("bag.bandWidth");
    Positive(f, "bag.bandWidth", t.BandWidth);
    t.BandHeight = f.Number("bag.bandHeight");
    Positive(f, "bag.bandHeight", t.BandHeight);
    t.StrapThickness = f.Number("bag.strapThickness");
    Positive(f, "bag.strapThickness", t.StrapThickness);
    t.StrapOverlap = f.Number("bag.strapOverlap");
    // Zero is allowed here, unlike for the other strap sizes: the strap is drawn Strap +
    // StrapOverlap long, so 0.04 and 0.02 give 0.06, and no overlap gives just 0.04.
    if (f.Ok() && t.StrapOverlap < 0.0f) {
        f.Fail("bag.strapOverlap", "an overlap of 0 or more");
    }
    t.ForcePower = f.Vec3("bag.forcePower");

    t.FirstBar = f.Vec3("bars.first");
    t.BarStep = f.Vec3("bars.step");
    t.BarHeight = f.Number("bars.height");
    Positive(f, "bars.height", t.BarHeight);
    t.BarSize = f.Vec2("bars.size");
    // The builder uses x as the bar's width and y as its depth; the height has its own key above.
    if (f.Ok() && !(t.BarSize.x > 0.0f && t.BarSize.y > 0.0f)) {
        f.Fail("bars.size", "a positive width and depth");
    }
    t.BarColor = f.Colour("bars.color");

    t.PowerTest = LabelAt(f, "labels.powerTest");
    t.TopRecord = LabelAt(f, "labels.topRecord");
    t.Current = LabelAt(f, "labels.current");
    t.Record = LabelAt(f, "labels.record");
    if (!f.Ok()) {
        return f.Error();
    }
    out = std::move(t);
    return {};
}

} // namespace ringside
