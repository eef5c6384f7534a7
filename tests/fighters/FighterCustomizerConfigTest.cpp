/*
 * Checks the body shape file at three levels: the values it ships with, the error for each kind of
 * damage, and what the whole game does with a broken one. The first two tests call
 * FighterConstitutionConfig::Load directly and treat an empty result as success. The damage cases
 * start from the shipped JSON and change one thing at a time, so the key in the error can be
 * predicted. The last test runs the game as a separate process on a copied assets folder and looks
 * at its exit status and output.
 */
#include "fighters/FighterConstitutionConfig.h"
#include "platform/engine/AssetFile.h"
#include "support/GameRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

namespace ringside::testing {
namespace {

// A path relative to the assets folder. Load takes this form as well as the full paths of the
// temporary files below.
constexpr const char* kAsset = "fighters/constitution.json";

// Compares sizes across all axes at once: a scale of 2, 1, 0.5 gives 1, the same volume as the
// rest pose.
float Volume(Vector3 s) {
    return s.x * s.y * s.z;
}

TEST(ConstitutionAsset, ShipsFourDistinctShapesAroundTheRestPoseAndSeveralMaterials) {
    FighterConstitutionConfig c;
    ASSERT_EQ(FighterConstitutionConfig::Load(kAsset, c), "");
    EXPECT_FLOAT_EQ(c.MinParentScale, 0.8f);
    EXPECT_FLOAT_EQ(c.MaxParentScale, 1.2f);
    EXPECT_GE(c.SkinColors.size(), 3u);
    EXPECT_GE(c.OutfitColors.size(), 3u);
    for (const auto* list : {&c.SkinColors, &c.OutfitColors}) {
        for (const auto& m : *list) {
            EXPECT_TRUE(m->HasColor("_Color")) << m->Name;
        }
    }
    // The normal shape is the rest pose: unit scales, no turn of its own.
    EXPECT_EQ(c.NormalPreset.Scale_MainScale, Vector3::One());
    // Each table entry holds pointers to members, so the loop reaches the fields of each listed
    // bone without naming them. The main scale is checked separately above.
    for (const ConstitutionBoneFields& bone : kConstitutionBones) {
        EXPECT_EQ(c.NormalPreset.*bone.Scale, Vector3::One()) << bone.Name;
        EXPECT_EQ(c.NormalPreset.*bone.Rotation, Vector3{}) << bone.Name;
    }
    // With unit scales each volume here is 1, so the factors below act as plain limits: a limb
    // scaled by 0.9 on each axis has 0.729 and passes the 0.75 limit.
    const ConstitutionPreset& n = c.NormalPreset;
    // Fat: a wider stomach and chest. Thin: slimmer arms and legs. Muscle: bigger arms and chest.
    EXPECT_GT(Volume(c.FatPreset.Scale_StomachScale), 1.5f * Volume(n.Scale_StomachScale));
    EXPECT_GT(c.FatPreset.Scale_ChestScale.x, n.Scale_ChestScale.x);
    for (auto limb : {&ConstitutionPreset::Scale_ArmScale1_L, &ConstitutionPreset::Scale_ArmScale2_R,
                      &ConstitutionPreset::Scale_Leg1Scale_L, &ConstitutionPreset::Scale_Leg2Scale_R}) {
        EXPECT_LT(Volume(c.ThinPreset.*limb), 0.75f * Volume(n.*limb));
    }
    EXPECT_GT(Volume(c.MusclePreset.Scale_ArmScale1_L), 1.8f * Volume(n.Scale_ArmScale1_L));
    EXPECT_GT(Volume(c.MusclePreset.Scale_ArmScale1_R), 1.8f * Volume(n.Scale_ArmScale1_R));
    EXPECT_GT(Volume(c.MusclePreset.Scale_ChestScale), Volume(n.Scale_ChestScale));
}

TEST(ConstitutionAsset, BadFileNamesFileAndKey) {
    std::ifstream in(AssetFile::AssetsFolder() + "/" + kAsset);
    const nlohmann::json shipped = nlohmann::json::parse(in);
    const std::string folder = TempFolder("constitution");
    // Key is the full path the error must name, and Break damages a fresh copy of the file. With a
    // whole preset removed, the error names its first missing field, Scale_MainScale, and not the
    // preset.
    struct Case {
        const char* Key;
        std::function<void(nlohmann::json&)> Break;
    };
    const std::vector<Case> cases = {
        {"NormalPreset.Scale_MainScale", [](nlohmann::json& j) { j.erase("NormalPreset"); }},
        {"FatPreset.Quat_HeadScale", [](nlohmann::json& j) { j["FatPreset"].erase("Quat_HeadScale"); }},
        {"ThinPreset.Scale_ChestScale",
         [](nlohmann::json& j) {
             // Two numbers where a scale needs three.
             j["ThinPreset"]["Scale_ChestScale"] = {1, 1};
         }},
        {"MusclePreset.Quat_FootScale_R",
         [](nlohmann::json& j) {
             // Three numbers where a quaternion needs four.
             j["MusclePreset"]["Quat_FootScale_R"] = {0, 0, 0};
         }},
        {"MusclePreset.Quat_NeckScale",
         [](nlohmann::json& j) {
             // The right count but a length of 2: a quaternion that is not of unit length is
             // refused.
             j["MusclePreset"]["Quat_NeckScale"] = {0, 0, 0, 2};
         }},
        {"FatPreset.Rotation_Leg2Scale_L",
         [](nlohmann::json& j) { j["FatPreset"]["Rotation_Leg2Scale_L"] = "none"; }},
        {"MinParentScale", [](nlohmann::json& j) { j["MinParentScale"] = 0; }},
        {"MaxParentScale", [](nlohmann::json& j) { j["MaxParentScale"] = 0.5; }},
        {"SkinColors", [](nlohmann::json& j) { j["SkinColors"] = nlohmann::json::array(); }},
        {"OutfitColors.1.color", [](nlohmann::json& j) { j["OutfitColors"][1].erase("color"); }},
        {"OutfitColors", [](nlohmann::json& j) { j.erase("OutfitColors"); }},
    };
    for (const Case& c : cases) {
        // Starts again from the shipped values, so the damage of one case does not hide that of
        // the next.
        nlohmann::json broken = shipped;
        c.Break(broken);
        const std::string path = folder + "/constitution.json";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before Load opens it.
        std::ofstream(path) << broken.dump();
        FighterConstitutionConfig out;
        // A marker that none of the files contains; it would be replaced if Load filled the result
        // before it had checked everything.
        out.MinParentScale = 42.0f;
        const std::string error = FighterConstitutionConfig::Load(path, out);
        EXPECT_NE(error.find(path), std::string::npos) << c.Key << ": " << error;
        // The quotes matter: without them an error about OutfitColors.1.color would also satisfy
        // the case that expects OutfitColors.
        EXPECT_NE(error.find(std::string("\"") + c.Key + "\""), std::string::npos) << c.Key << ": " << error;
        EXPECT_EQ(out.MinParentScale, 42.0f) << c.Key; // untouched on failure
    }
    // The size range may be left out: it then has its defaults.
    nlohmann::json noRange = shipped;
    // A missing limit is accepted, unlike the wrong values 0 and 0.5 in the cases above.
    noRange.erase("MinParentScale");
    noRange.erase("MaxParentScale");
    std::ofstream(folder + "/range.json") << noRange.dump();
    FighterConstitutionConfig out;
    ASSERT_EQ(FighterConstitutionConfig::Load(folder + "/range.json", out), "");
    EXPECT_FLOAT_EQ(out.MinParentScale, 0.8f);
    EXPECT_FLOAT_EQ(out.MaxParentScale, 1.2f);
}

TEST(ConstitutionAsset, BrokenFileStopsStartUpWithOneLine) {
    const std::filesystem::path assets = TempFolder("constitution-assets");
    // The game gets a full copy of the assets, so the one file replaced below is the only thing
    // wrong. Overwriting is allowed because the folder may still hold an earlier copy.
    std::filesystem::copy(AssetFile::AssetsFolder(), assets,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    const auto file = assets / "fighters" / "constitution.json";
    // This is valid JSON with a valid first field, so loading gets past Scale_MainScale and stops
    // at the next one, Position_NeckScale, which the output must name.
    std::ofstream(file) << R"({ "NormalPreset": { "Scale_MainScale": [1, 1, 1] } })";
    const GameRun run = RunGame("--headless --seconds 1 --data-dir " + TempFolder("constitution-data") +
                                " --assets-dir " + assets.string());
    EXPECT_EQ(run.Status, 2) << run.Output;
    EXPECT_NE(run.Output.find(file.string()), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("NormalPreset.Position_NeckScale"), std::string::npos) << run.Output;
    // One line break in the whole output means that the error is the only thing printed, with no
    // start-up messages before it and no follow-up errors after it.
    EXPECT_EQ(std::count(run.Output.begin(), run.Output.end(), '\n'), 1) << run.Output;
}

} // namespace
} // namespace ringside::testing
