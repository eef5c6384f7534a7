/*
 * Checks how an enemy's look is drawn, stored, brought back and put on the model. Most tests set a
 * level, seed the random stream, call Create on the enemy and compare the bones, materials and
 * shown meshes with a Values record. Draw predicts what a seed yields, Store and ExpectStored go
 * through the saved preferences, and ExpectLook works out the expected shape from the live
 * configuration. These helpers use the services and the enemy that a FightWorld sets up, so each
 * test builds one first. The last two tests cover the authoring switches and the pose a new fight
 * starts from.
 */
#include "support/FightWorld.h"

#include "fighters/FighterAnimEventsCatcher.h"
#include "fighters/FighterController.h"
#include "fighters/FighterCustomizer.h"
#include "platform/engine/Animator.h"
#include "platform/engine/ModelAsset.h"
#include "platform/engine/Random.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "saves/PlayerSaves.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace ringside {
namespace {

using testing::FightWorld;

// The saved keys that make up a look. None carries a level number, unlike the "EnemyAtLevelSkin_"
// markers, so clearing them leaves the markers in place. The spellings must match those in Store
// and ExpectStored.
constexpr const char* kLookKeys[] = {"_FillAmount", "rndPreset", "scaleFill", "SkinClr",
                                     "OutFitClr",   "BeltClr",   "rndHelmet", "rndPants"};

// Looks the preferences up through the current services on every call, so a FightWorld must be
// alive. Do not keep the reference from one test's world to the next.
PlainPreferences& Prefs() {
    return *GameServices::Current()->Preferences;
}

// Only changes the level number. The enemy keeps its look until Create or CreateCharacters runs
// and reads the marker of the new level.
void SetLevel(int level) {
    PlayerSaves::Instance->CurrentUserInfo.CompanyLevel = level;
}

// One enemy look, as the nine stored values describe it.
struct Values {
    // How far the shape goes from the normal preset towards the chosen one: 0.5 is halfway, 1 is
    // all the way. The order of the fields matters, because the tests fill this struct with plain
    // brace lists.
    float Fill = 1.0f;
    // 2 is fat, 3 thin, 4 muscle; 1 and anything outside 2 to 4 give the normal shape.
    int Preset = 1;
    // Overall body size as a share of the range between MinParentScale and MaxParentScale, so 0 is
    // the smallest body and 1 the largest.
    float Scale = 0.0f;
    // List indices. Skin points into SkinColors, while Outfit and Belt both point into
    // OutfitColors. Helmet may be -1, which means no helmet; Pants has no such value, so one pair
    // of trousers is always expected.
    int Skin = 0, Outfit = 0, Belt = 0, Helmet = -1, Pants = 0;
};

// The draws of one RandomizeAll, in their order and ranges, from a given seed.
Values Draw(std::uint64_t seed, const FighterCustomizer& c) {
    // Seeding here makes the result depend only on the seed and the list sizes. The stream is left
    // eight draws further on, so a caller that wants Create to draw the same values must set the
    // seed again.
    Random::SetSeed(seed);
    Values v;
    // The rolls 0 to 25 give half fill, which is 26 chances in 100; 26 to 99 give full fill. The
    // order of this and the following draws must stay as it is, since swapping two would hand each
    // the other's random number.
    v.Fill = Random::Range(0, 100) < 26 ? 0.5f : 1.0f;
    v.Preset = Random::Range(1, 5);
    v.Scale = Random::Range(0.0f, 1.0f);
    v.Skin = Random::Range(0, static_cast<int>(c.CurrConf->SkinColors.size()));
    v.Outfit = Random::Range(0, static_cast<int>(c.CurrConf->OutfitColors.size()));
    v.Belt = Random::Range(0, static_cast<int>(c.CurrConf->OutfitColors.size()));
    // The range starts at -1 so that "no helmet" is one of the outcomes. With three helmets the
    // draw is -1, 0, 1 or 2.
    v.Helmet = Random::Range(-1, static_cast<int>(c.HelmetsSkinnedMeshes.size()));
    v.Pants = Random::Range(0, static_cast<int>(c.PantsSkinnedMeshes.size()));
    return v;
}

void Store(const Values& v) {
    PlainPreferences& p = Prefs();
    p.SetFloat("_FillAmount", v.Fill);
    p.SetInt("rndPreset", v.Preset);
    p.SetFloat("scaleFill", v.Scale);
    p.SetInt("SkinClr", v.Skin);
    p.SetInt("OutFitClr", v.Outfit);
    p.SetInt("BeltClr", v.Belt);
    p.SetInt("rndHelmet", v.Helmet);
    p.SetInt("rndPants", v.Pants);
}

void ExpectStored(const Values& v) {
    const PlainPreferences& p = Prefs();
    // The default of -9 lies outside every value these tests store, so a missing key fails the
    // comparison instead of passing by chance.
    EXPECT_FLOAT_EQ(p.GetFloat("_FillAmount", -9), v.Fill);
    EXPECT_EQ(p.GetInt("rndPreset", -9), v.Preset);
    EXPECT_FLOAT_EQ(p.GetFloat("scaleFill", -9), v.Scale);
    EXPECT_EQ(p.GetInt("SkinClr", -9), v.Skin);
    EXPECT_EQ(p.GetInt("OutFitClr", -9), v.Outfit);
    EXPECT_EQ(p.GetInt("BeltClr", -9), v.Belt);
    EXPECT_EQ(p.GetInt("rndHelmet", -9), v.Helmet);
    EXPECT_EQ(p.GetInt("rndPants", -9), v.Pants);
}

// ExpectLook pairs entry i of this array with kConstitutionBones[i]. Moving an entry would compare
// one bone with the preset fields of another.
std::array<Transform*, 18> Bones(const FighterCustomizer& c) {
    // In the presets' bone order.
    return {c.NeckScale,   c.HeadScale,   c.ArmScale1_L, c.ArmScale1_R,  c.ArmScale2_L,    c.ArmScale2_R,
            c.HandScale_L, c.HandScale_R, c.ChestScale,  c.StomachScale, c.StomachScale_L, c.StomachScale_R,
            c.Leg1Scale_L, c.Leg1Scale_R, c.Leg2Scale_L, c.Leg2Scale_R,  c.FootScale_L,    c.FootScale_R};
}

// Allows for rounding, because the expected vectors are blended here separately from the code
// under test.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

// A quaternion and its negative describe the same rotation, so the absolute dot product is
// compared with 1. For unit quaternions the tolerance of 1e-5 lets through a difference of about
// half a degree.
void ExpectSameRotation(Quaternion a, Quaternion b, const std::string& what) {
    EXPECT_NEAR(std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w), 1.0f, 1e-5f) << what;
}

Color ColourOf(Renderer* r, std::size_t slot) {
    // Uses at(), so a renderer with too few materials throws and fails the test instead of reading
    // past the end of the list.
    return r->Materials().at(slot)->GetColor("_Color");
}

// The model shows exactly the look `v` describes.
void ExpectLook(FighterCustomizer& c, const Values& v, const std::string& what) {
    const FighterConstitutionConfig& conf = *c.CurrConf;
    // The final branch takes 1 as well as out-of-range numbers. A stored 7 therefore blends normal
    // with normal, which is the normal shape at any fill.
    const ConstitutionPreset& to = v.Preset == 2   ? conf.FatPreset
                                   : v.Preset == 3 ? conf.ThinPreset
                                   : v.Preset == 4 ? conf.MusclePreset
                                                   : conf.NormalPreset;
    const ConstitutionPreset& from = conf.NormalPreset;
    // A straight blend by Fill. A component of 2 in the normal preset and 4 in the target gives 2
    // + (4 - 2) * 0.5 = 3 at half fill.
    auto lerp = [&](Vector3 a, Vector3 b) { return a + (b - a) * v.Fill; };
    ExpectNear(c.MainScale->LocalScale, lerp(from.Scale_MainScale, to.Scale_MainScale), what + " MainScale");
    const auto bones = Bones(c);
    for (std::size_t i = 0; i < bones.size(); ++i) {
        // The table entry holds pointers to members, so one loop can read the position, scale and
        // rotation fields of each bone from both presets.
        const ConstitutionBoneFields& f = kConstitutionBones[i];
        const std::string name = what + " " + f.Name;
        ExpectNear(bones[i]->LocalPosition, lerp(from.*f.Position, to.*f.Position), name);
        ExpectNear(bones[i]->LocalScale, lerp(from.*f.Scale, to.*f.Scale), name);
        // Positions and scales are compared in local space but rotations in world space, because
        // the Quat fields of a preset hold world rotations. The result therefore also depends on
        // how the parent bones are turned.
        ExpectSameRotation(bones[i]->WorldRotation(), Quaternion::Nlerp(from.*f.Quat, to.*f.Quat, v.Fill),
                           name);
    }
    const float s = conf.MinParentScale + (conf.MaxParentScale - conf.MinParentScale) * v.Scale;
    ExpectNear(c.ParentScale->LocalScale, {s, s, s}, what + " size");

    const Color skin = conf.SkinColors[static_cast<std::size_t>(v.Skin)]->GetColor("_Color");
    const Color outfit = conf.OutfitColors[static_cast<std::size_t>(v.Outfit)]->GetColor("_Color");
    const Color belt = conf.OutfitColors[static_cast<std::size_t>(v.Belt)]->GetColor("_Color");
    for (Renderer* r : c.BodiesSkinnedMeshes) {
        EXPECT_EQ(ColourOf(r, 0), skin) << what;
    }
    // Hidden helmets and trousers are checked too: the outfit colour is expected on every mesh in
    // these lists, not only on the one shown.
    for (const auto* list : {&c.HelmetsSkinnedMeshes, &c.PantsSkinnedMeshes, &c.GlovesSkinnedMeshes}) {
        for (Renderer* r : *list) {
            EXPECT_EQ(ColourOf(r, 0), outfit) << what;
        }
    }
    // The feet carry two materials, bare skin in slot 0 and the outfit colour in slot 1.
    for (Renderer* r : c.FeetSkinnedMeshes) {
        EXPECT_EQ(ColourOf(r, 0), skin) << what;
        EXPECT_EQ(ColourOf(r, 1), outfit) << what;
    }
    for (Renderer* r : c.BeltSkinnedMeshes) {
        EXPECT_EQ(ColourOf(r, 0), belt) << what;
    }
    for (std::size_t i = 0; i < c.HelmetsSkinnedMeshes.size(); ++i) {
        // The index is cast to int so that -1 compares as a signed number. It then matches no
        // helmet, and all of them must be hidden.
        EXPECT_EQ(c.HelmetsSkinnedMeshes[i]->Object().IsShown(), static_cast<int>(i) == v.Helmet)
            << what << " helmet " << i;
    }
    for (std::size_t i = 0; i < c.PantsSkinnedMeshes.size(); ++i) {
        EXPECT_EQ(c.PantsSkinnedMeshes[i]->Object().IsShown(), static_cast<int>(i) == v.Pants)
            << what << " trousers " << i;
    }
}

// Everything the look changes, for comparing two visits.
struct Snapshot {
    std::vector<Vector3> Placement;
    std::vector<Quaternion> Rotations;
    std::vector<Color> Colours;
    std::vector<bool> Shown;
    bool operator==(const Snapshot&) const = default;
};

// Collects the state in a fixed order, so two snapshots of the same enemy line up entry by entry.
// Rotations are taken in local space here, so turning the whole fighter would not change them.
Snapshot SnapshotOf(FighterCustomizer& c) {
    Snapshot s;
    s.Placement = {c.ParentScale->LocalScale, c.MainScale->LocalScale};
    for (Transform* bone : Bones(c)) {
        s.Placement.push_back(bone->LocalPosition);
        s.Placement.push_back(bone->LocalScale);
        s.Rotations.push_back(bone->LocalRotation);
    }
    for (const auto* list : {&c.HelmetsSkinnedMeshes, &c.BodiesSkinnedMeshes, &c.FeetSkinnedMeshes,
                             &c.PantsSkinnedMeshes, &c.GlovesSkinnedMeshes, &c.BeltSkinnedMeshes}) {
        for (Renderer* r : *list) {
            for (const auto& m : r->Materials()) {
                s.Colours.push_back(m->GetColor("_Color"));
            }
            s.Shown.push_back(r->Object().IsShown());
        }
    }
    return s;
}

TEST(FighterLook, FirstVisitOfALevelDrawsStoresAndShowsTheLookThenMarksTheLevel) {
    FightWorld fight;
    FighterController& enemy = *fight.Controller().EnemyFighter;
    FighterCustomizer& c = *enemy.CurCustomizer;
    EXPECT_EQ(Prefs().GetInt("EnemyAtLevelSkin_1"), 1); // the scene's first fight, level 1
    // Several first visits, so that shapes, fills, helmets and trousers vary.
    for (int level : {7, 9, 10, 11, 13, 14}) {
        SetLevel(level);
        const std::string marker = "EnemyAtLevelSkin_" + std::to_string(level);
        // Without this check a level that was already marked would read the stored look, and the
        // test would no longer exercise a first visit.
        ASSERT_FALSE(Prefs().HasKey(marker));
        const std::uint64_t seed = 100 + static_cast<std::uint64_t>(level);
        const Values expected = Draw(seed, c);
        // Draw has used up part of the stream, so it is rewound to the same seed before Create
        // makes its own draws.
        Random::SetSeed(seed);
        enemy.Create();
        const std::string what = "level " + std::to_string(level);
        ExpectStored(expected);
        EXPECT_EQ(Prefs().GetInt(marker), 1) << what;
        EXPECT_FALSE(c.CreateNew) << what;
        ExpectLook(c, expected, what);
    }
    // The renderers hold copies: changing the enemy's skin leaves the asset's material alone.
    const Color asset =
        c.CurrConf->SkinColors[static_cast<std::size_t>(Prefs().GetInt("SkinClr"))]->GetColor("_Color");
    c.BodiesSkinnedMeshes[0]->Materials()[0]->SetColor("_Color", {0, 0, 0, 0});
    EXPECT_EQ(c.CurrConf->SkinColors[static_cast<std::size_t>(Prefs().GetInt("SkinClr"))]->GetColor("_Color"),
              asset);
    // The second body still has the asset's colour, so renderers do not share one copy among
    // themselves either.
    EXPECT_EQ(ColourOf(c.BodiesSkinnedMeshes[1], 0), asset);
}

TEST(FighterLook, LaterVisitsOfTheLevelBringTheSameLookBackWhileStillDrawing) {
    FightWorld fight;
    FighterController& enemy = *fight.Controller().EnemyFighter;
    FighterCustomizer& c = *enemy.CurCustomizer;
    SetLevel(7);
    Random::SetSeed(5);
    enemy.Create();
    const Snapshot first = SnapshotOf(c);
    const Values stored = Draw(5, c);

    // A revival, then a lost fight played again: fresh values are drawn (the game's random stream
    // moves on by the same eight draws) but the stored look comes back.
    const Values fresh = Draw(999, c);
    // Guards the test itself: if both seeds gave the same look, an unchanged snapshot would not
    // show that the stored values won.
    ASSERT_FALSE(fresh.Preset == stored.Preset && fresh.Scale == stored.Scale && fresh.Skin == stored.Skin);
    // Taken straight after Draw, this is the ninth number from seed 999. Create must leave the
    // stream at the same point, and a range this wide makes a chance match very unlikely.
    const int afterEightDraws = Random::Range(0, 1 << 30);
    Random::SetSeed(999);
    enemy.Create();
    EXPECT_EQ(Random::Range(0, 1 << 30), afterEightDraws);
    EXPECT_EQ(SnapshotOf(c), first);
    ExpectStored(stored);
    Random::SetSeed(1234);
    fight.Controller().CreateCharacters();
    EXPECT_EQ(SnapshotOf(c), first);
    ExpectLook(c, stored, "replay");

    // The look keys are shared: once level 9 has drawn its look, level 7 reads that one.
    SetLevel(9);
    Random::SetSeed(77);
    enemy.Create();
    const Snapshot ninth = SnapshotOf(c);
    SetLevel(7);
    Random::SetSeed(78);
    enemy.Create();
    EXPECT_EQ(SnapshotOf(c), ninth);
}

TEST(FighterLook, StoredValuesChooseShapeFillHelmetAndTrousers) {
    FightWorld fight;
    FighterController& enemy = *fight.Controller().EnemyFighter;
    FighterCustomizer& c = *enemy.CurCustomizer;
    SetLevel(7);
    // Setting the marker by hand makes Create treat the level as already visited, so it reads the
    // values stored below.
    Prefs().SetInt("EnemyAtLevelSkin_7", 1);
    struct Row {
        Values Look;
        const char* What;
    };
    // Each list gives fill, shape, size, skin, outfit, belt, helmet and trousers. "half fat" thus
    // stands midway between the normal and fat presets, at the middle size, with helmet 2 and
    // trousers 0 showing.
    const Row rows[] = {
        {{0.5f, 1, 0.0f, 0, 0, 1, -1, 0}, "normal at half fill, no helmet"},
        {{1.0f, 1, 1.0f, 1, 2, 0, 0, 1}, "normal at full fill"},
        {{0.5f, 2, 0.5f, 2, 1, 1, 2, 0}, "half fat"},
        {{1.0f, 3, 0.25f, 0, 0, 0, 1, 1}, "thin"},
        {{0.5f, 4, 0.75f, 1, 1, 2, -1, 1}, "half muscle, no helmet"},
        {{1.0f, 0, 0.0f, 0, 0, 0, 0, 0}, "out-of-range shape 0 is normal"},
        {{1.0f, 7, 0.0f, 0, 0, 0, 2, 0}, "out-of-range shape 7 is normal"},
    };
    for (const Row& row : rows) {
        // Show every helmet first, so that "no helmet" must hide them.
        for (Renderer* helmet : c.HelmetsSkinnedMeshes) {
            helmet->Object().SetShown(true);
        }
        Store(row.Look);
        Random::SetSeed(3);
        enemy.Create();
        ExpectLook(c, row.Look, row.What);
        ExpectStored(row.Look); // read, never rewritten
    }

    // The normal shape is the model's rest pose, facing the enemy's way.
    ModelAsset model;
    ASSERT_EQ(ModelAsset::Load("fighters/fighter_model.json", model), "");
    // Row 0 has half fill, but its shape is normal, so the blend runs from normal to normal and
    // still ends at the rest pose.
    Store(rows[0].Look);
    enemy.Create();
    const auto bones = Bones(c);
    for (std::size_t i = 0; i < bones.size(); ++i) {
        // Model bones are matched by name, since their order in the asset is not the order of the
        // presets.
        for (const ModelBone& bone : model.Bones) {
            if (bone.Name == kConstitutionBones[i].Name) {
                ExpectNear(bones[i]->LocalPosition, bone.Position, bone.Name);
            }
        }
        ExpectSameRotation(bones[i]->LocalRotation, {}, kConstitutionBones[i].Name);
    }
}

TEST(FighterLook, MissingLookKeysUnderAMarkerFallBackToFreshValuesWithoutWritingThem) {
    FightWorld fight;
    FighterController& enemy = *fight.Controller().EnemyFighter;
    FighterCustomizer& c = *enemy.CurCustomizer;
    SetLevel(7);
    Prefs().SetInt("EnemyAtLevelSkin_7", 1);
    for (const char* key : kLookKeys) {
        Prefs().DeleteKey(key);
    }
    // With every look key gone, each value has to come from this visit's draws, so the whole
    // prediction for seed 21 applies.
    const Values fresh = Draw(21, c);
    Random::SetSeed(21);
    enemy.Create();
    ExpectLook(c, fresh, "fresh");
    for (const char* key : kLookKeys) {
        EXPECT_FALSE(Prefs().HasKey(key)) << key;
    }
    EXPECT_EQ(Prefs().GetInt("EnemyAtLevelSkin_7"), 1);

    // Only one key missing: the others are read, that one is fresh.
    Values stored{0.5f, 2, 0.3f, 1, 2, 0, 1, 0};
    Store(stored);
    Prefs().DeleteKey("SkinClr");
    // Skin is the fourth draw. The full sequence has to run to reach it, even though the other
    // seven results are dropped in favour of the stored ones.
    stored.Skin = Draw(22, c).Skin;
    Random::SetSeed(22);
    enemy.Create();
    ExpectLook(c, stored, "one missing");
    EXPECT_FALSE(Prefs().HasKey("SkinClr"));
}

TEST(FighterLook, AuthoringSwitchesAreServedOnceAtTheNextFrame) {
    FightWorld fight;
    FighterCustomizer& c = *fight.Controller().EnemyFighter->CurCustomizer;
    FighterConstitutionConfig& conf = *c.CurrConf;
    // The body holds still between a save and the checks of it: its guard would turn the chest.
    fight.Controller().EnemyFighter->FighterAnimator->Speed = 0.0f;
    // A copy, not a reference, so the later comparisons have the values from before the switches
    // ran.
    const ConstitutionPreset fatBefore = conf.FatPreset;
    // Three different scales and three different angles, so that mixed-up axes would show.
    c.ChestScale->LocalScale = {2.0f, 3.0f, 4.0f};
    c.ChestScale->SetLocalEulerAngles({10.0f, 20.0f, 30.0f});

    // Locked: the switch is cleared, the preset untouched.
    ASSERT_TRUE(c.Lock);
    c.SaveFatPreset = true;
    fight.Step();
    EXPECT_FALSE(c.SaveFatPreset);
    EXPECT_EQ(conf.FatPreset.Scale_ChestScale, fatBefore.Scale_ChestScale);
    EXPECT_EQ(conf.FatPreset.Quat_ChestScale, fatBefore.Quat_ChestScale);

    // Unlocked: the current poses go into the preset.
    c.Lock = false;
    c.SaveThinPreset = true;
    fight.Step();
    EXPECT_FALSE(c.SaveThinPreset);
    EXPECT_EQ(conf.ThinPreset.Scale_ChestScale, (Vector3{2.0f, 3.0f, 4.0f}));
    // The preset keeps the rotation twice in different spaces: Rotation_ holds local Euler angles,
    // Quat_ the world rotation.
    EXPECT_EQ(conf.ThinPreset.Rotation_ChestScale, c.ChestScale->LocalEulerAngles());
    EXPECT_EQ(conf.ThinPreset.Quat_ChestScale, c.ChestScale->WorldRotation());
    EXPECT_EQ(conf.ThinPreset.Position_HeadScale, c.HeadScale->LocalPosition);
    EXPECT_EQ(conf.ThinPreset.Scale_MainScale, c.MainScale->LocalScale);
    EXPECT_EQ(conf.FatPreset.Scale_ChestScale, fatBefore.Scale_ChestScale);

    // Loading blends from the normal shape by FillCurrent; size, materials and outfit are read back.
    const Values stored{Prefs().GetFloat("_FillAmount"), 2,
                        Prefs().GetFloat("scaleFill"),   Prefs().GetInt("SkinClr"),
                        Prefs().GetInt("OutFitClr"),     Prefs().GetInt("BeltClr"),
                        Prefs().GetInt("rndHelmet"),     Prefs().GetInt("rndPants")};
    c.FillCurrent = 0.5f;
    c.LoadFatPreset = true;
    fight.Step();
    EXPECT_FALSE(c.LoadFatPreset);
    Values half = stored;
    // Loading by switch takes its fill from FillCurrent, so the stored fill is replaced by 0.5 in
    // the expected look only.
    half.Fill = 0.5f;
    ExpectLook(c, half, "fat switch");

    // RandomizeAllThings runs RandomizeAll: level 1 is marked, so its stored look comes back.
    const float storedFill = stored.Fill;
    // Only the stored shape changes, so a thin body proves that the preferences were read again.
    // The thin preset now includes the chest pose saved above, and ExpectLook reads that same
    // edited configuration.
    Prefs().SetInt("rndPreset", 3);
    c.RandomizeAllThings = true;
    fight.Step();
    EXPECT_FALSE(c.RandomizeAllThings);
    Values thin = stored;
    thin.Preset = 3;
    thin.Fill = storedFill;
    ExpectLook(c, thin, "randomize switch");
}

TEST(FighterLook, TheNextFightStartsFromTheReferencePoseNotTheDeathPose) {
    FightWorld fight;
    FighterController& enemy = *fight.Controller().EnemyFighter;
    Animator& animator = *enemy.FighterAnimator;
    Transform& hips = enemy.CurrentAnimCatcher->Object().FindDescendant("Hips")->GetTransform();
    enemy.Death(0);
    ASSERT_TRUE(fight.StepUntil(
        [&] { return animator.CurrentStateName() == "Death" && animator.StateTime() > 1.6; }, 300));
    // A standing body has its hips at 0.95. Being below 0.5 confirms that the body really is down,
    // otherwise the checks after Create would prove little.
    ASSERT_LT(hips.LocalPosition->y, 0.5f); // lying on the canvas

    // The body must be back in the reference pose before the shapes are applied. Presets hold
    // world rotations, so setting them under fallen parent bones would leave the local rotations
    // bent.
    enemy.Create();
    // At once, before any frame: the shapes were set on a standing body.
    EXPECT_EQ(animator.CurrentStateName(), "TPose");
    ExpectNear(hips.LocalPosition, {0.0f, 0.95f, 0.0f}, "hips");
    ExpectSameRotation(hips.LocalRotation, {}, "hips");
    const FighterCustomizer& c = *enemy.CurCustomizer;
    for (Transform* bone : Bones(c)) {
        // Every parent stands unturned, so a bone's world rotation is the fighter's own.
        ExpectSameRotation(bone->Parent()->WorldRotation(), enemy.Object().GetTransform().WorldRotation(),
                           bone->Owner().Name());
    }
}

} // namespace
} // namespace ringside
