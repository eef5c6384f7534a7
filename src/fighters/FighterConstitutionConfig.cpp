/*
 * Reads the body shapes, size limits and material choices of fighters from an asset file. The
 * helpers report trouble by marking the AssetFile as failed instead of returning an error, and
 * Load turns that mark into its result text. Bone fields are read through kConstitutionBones, so
 * the file's keys follow the preset's field names.
 */
#include "fighters/FighterConstitutionConfig.h"

#include "platform/engine/AssetFile.h"

#include <cmath>

namespace ringside {
namespace {

Quaternion Quat(AssetFile& f, const std::string& key) {
    constexpr const char* expected = "a unit quaternion [x, y, z, w]";
    if (!f.Ok()) {
        return {};
    }
    // Missing and wrongly sized entries are told apart, so the message shows which it is.
    if (!f.Has(key)) {
        f.Fail(key, std::string(expected) + " (missing)");
        return {};
    }
    if (f.Count(key) != 4) {
        f.Fail(key, expected);
        return {};
    }
    const Quaternion q{f.Number(key + ".0"), f.Number(key + ".1"), f.Number(key + ".2"),
                       f.Number(key + ".3")};
    // A typo in a hand-edited rotation would twist the bone; a unit length catches most of them.
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // The tolerance allows for rounded figures: [0, 0, 0.71, 0.71] has length 1.004 and passes,
    // while [0, 0, 0.7, 0.7] has 0.98995 and fails. The Ok test keeps a number that could not be
    // read from being reported as a bad length.
    if (f.Ok() && std::fabs(length - 1.0f) > 0.01f) {
        f.Fail(key, expected);
    }
    return q;
}

ConstitutionPreset Preset(AssetFile& f, const std::string& key) {
    ConstitutionPreset p;
    p.Scale_MainScale = f.Vec3(key + ".Scale_MainScale");
    for (const ConstitutionBoneFields& bone : kConstitutionBones) {
        const std::string name = bone.Name;
        p.*bone.Position = f.Vec3(key + ".Position_" + name);
        p.*bone.Rotation = f.Vec3(key + ".Rotation_" + name);
        p.*bone.Scale = f.Vec3(key + ".Scale_" + name);
        p.*bone.Quat = Quat(f, key + ".Quat_" + name);
    }
    return p;
}

std::vector<std::shared_ptr<Material>> Materials(AssetFile& f, const std::string& key) {
    std::vector<std::shared_ptr<Material>> list;
    const std::size_t n = f.Count(key);
    // An empty list is an error, so a successful load leaves at least one material to choose from.
    if (f.Ok() && n == 0) {
        f.Fail(key, "at least one material");
    }
    // Stops at the first bad entry. The partial list does no harm, because Load discards
    // everything after a failure.
    for (std::size_t i = 0; i < n && f.Ok(); ++i) {
        const std::string item = key + "." + std::to_string(i);
        auto material = std::make_shared<Material>();
        material->Name = f.Text(item + ".name");
        material->SetColor("_Color", f.Colour(item + ".color"));
        list.push_back(std::move(material));
    }
    return list;
}

} // namespace

std::string FighterConstitutionConfig::Load(const std::string& path, FighterConstitutionConfig& out) {
    AssetFile f = AssetFile::Load(path);
    if (!f.Ok()) {
        return f.Error();
    }
    // Filled separately and moved to out only at the end, so a failed load leaves the caller's
    // config unchanged.
    FighterConstitutionConfig c;
    c.NormalPreset = Preset(f, "NormalPreset");
    c.FatPreset = Preset(f, "FatPreset");
    c.ThinPreset = Preset(f, "ThinPreset");
    c.MusclePreset = Preset(f, "MusclePreset");
    // Both limits are optional and keep the struct's defaults when absent. The checks below run on
    // the final values, so a lone MinParentScale above the default maximum is refused.
    if (f.Has("MinParentScale")) {
        c.MinParentScale = f.Number("MinParentScale");
    }
    if (f.Has("MaxParentScale")) {
        c.MaxParentScale = f.Number("MaxParentScale");
    }
    if (f.Ok() && !(c.MinParentScale > 0.0f)) {
        f.Fail("MinParentScale", "a size factor above 0");
    }
    if (f.Ok() && !(c.MaxParentScale >= c.MinParentScale)) {
        f.Fail("MaxParentScale", "a size factor of at least MinParentScale");
    }
    c.SkinColors = Materials(f, "SkinColors");
    c.OutfitColors = Materials(f, "OutfitColors");
    // The one test that covers the presets, limits and materials read above.
    if (!f.Ok()) {
        return f.Error();
    }
    out = std::move(c);
    return {};
}

} // namespace ringside
