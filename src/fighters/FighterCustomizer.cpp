/*
 * Gives an enemy its look through RandomizeAll, which checks the level's marker to see whether the
 * look is new, then sets body shape, size, materials and clothes. Each choice passes through
 * StoreOrRecall, where CreateNew decides between writing the fresh draw and reading the stored
 * one, so the same code path both creates and restores a look. The shape is a blend between two
 * presets applied bone by bone in LoadPreset, with SavePreset as its counterpart. OnFrame serves
 * the authoring switches, which reuse these methods.
 */
#include "fighters/FighterCustomizer.h"

#include "platform/engine/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/services/PlainPreferences.h"
#include "saves/GameServices.h"
#include "saves/PlayerSaves.h"

#include <array>
#include <string>

namespace ringside {
namespace {

// The customizer's bone fields in the presets' bone order.
using BoneMember = Transform* FighterCustomizer::*;
// LoadPreset and SavePreset use one index for this table and for kConstitutionBones, so both must
// keep the same order. Swapping two entries still compiles but gives one bone another's pose. A
// missing entry would be a null member pointer, which must not be dereferenced.
constexpr std::array<BoneMember, kConstitutionBoneCount> kBoneMembers{
    &FighterCustomizer::NeckScale,    &FighterCustomizer::HeadScale,      &FighterCustomizer::ArmScale1_L,
    &FighterCustomizer::ArmScale1_R,  &FighterCustomizer::ArmScale2_L,    &FighterCustomizer::ArmScale2_R,
    &FighterCustomizer::HandScale_L,  &FighterCustomizer::HandScale_R,    &FighterCustomizer::ChestScale,
    &FighterCustomizer::StomachScale, &FighterCustomizer::StomachScale_L, &FighterCustomizer::StomachScale_R,
    &FighterCustomizer::Leg1Scale_L,  &FighterCustomizer::Leg1Scale_R,    &FighterCustomizer::Leg2Scale_L,
    &FighterCustomizer::Leg2Scale_R,  &FighterCustomizer::FootScale_L,    &FighterCustomizer::FootScale_R,
};

// Does not clamp t; LoadPreset does that before calling.
Vector3 Lerp3(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}

// The material at a drawn or stored index; null (with a warning) for an index the list does not
// have, which only a hand-edited or stale preferences file can hold.
const Material* At(const std::vector<std::shared_ptr<Material>>& list, int index, std::string_view key) {
    // An empty entry in the list is treated like a bad index. The null result makes SetSlot leave
    // the renderer's material as it is.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size() ||
        !list[static_cast<std::size_t>(index)]) {
        Log::Warning("FighterCustomizer: stored \"" + std::string(key) + "\" = " + std::to_string(index) +
                     " is not an index of " + std::to_string(list.size()) + " materials; left unchanged");
        return nullptr;
    }
    return list[static_cast<std::size_t>(index)].get();
}

// Slot `slot` of the renderer's own material array gets its own copy of `material`, so a later
// change to this renderer (the fade's alpha) never reaches the asset or another renderer.
void SetSlot(Renderer* renderer, std::size_t slot, const Material* material) {
    if (renderer == nullptr || material == nullptr) {
        return;
    }
    std::vector<std::shared_ptr<Material>>& materials = renderer->Materials();
    // A renderer with fewer slots is skipped without a warning: a foot mesh with one material
    // takes the skin in slot 0 and ignores the outfit for slot 1.
    if (slot < materials.size()) {
        materials[slot] = std::make_shared<Material>(*material);
    }
}

// Hides the whole set first, so whatever was shown before is gone even when the index turns out to
// be bad.
void ShowOnly(const std::vector<Renderer*>& renderers, int shown, std::string_view key, bool noneAllowed) {
    for (Renderer* renderer : renderers) {
        if (renderer != nullptr) {
            renderer->Object().SetShown(false);
        }
    }
    // With noneAllowed, -1 is a valid choice meaning nothing is worn. An empty list has nothing to
    // show, so it gives no warning either.
    if ((noneAllowed && shown == -1) || renderers.empty()) {
        return;
    }
    if (shown < 0 || static_cast<std::size_t>(shown) >= renderers.size()) {
        Log::Warning("FighterCustomizer: stored \"" + std::string(key) + "\" = " + std::to_string(shown) +
                     " is not an index of " + std::to_string(renderers.size()) + " meshes; none shown");
        return;
    }
    if (Renderer* renderer = renderers[static_cast<std::size_t>(shown)]) {
        renderer->Object().SetShown(true);
    }
}

} // namespace

void FighterCustomizer::OnCreate() {
    // Without services preferences_ stays null; looks are then drawn anew on each call and not
    // stored.
    if (GameServices* services = GameServices::Current()) {
        preferences_ = services->Preferences;
    }
}

// The caller's random draw is evaluated before this call, so a number is drawn even when the
// stored one wins.
int FighterCustomizer::StoreOrRecall(std::string_view key, int fresh) {
    if (CreateNew) {
        if (preferences_ != nullptr) {
            preferences_->SetInt(key, fresh);
        }
        return fresh;
    }
    return preferences_ != nullptr ? preferences_->GetInt(key, fresh) : fresh;
}

// The argument's type picks the overload. Keep the f suffix on float draws, or an integer draw
// would go to the int version.
float FighterCustomizer::StoreOrRecall(std::string_view key, float fresh) {
    if (CreateNew) {
        if (preferences_ != nullptr) {
            preferences_->SetFloat(key, fresh);
        }
        return fresh;
    }
    return preferences_ != nullptr ? preferences_->GetFloat(key, fresh) : fresh;
}

void FighterCustomizer::RandomizeAll() {
    if (!CurrConf) {
        return;
    }
    // Without saves the look is filed under level 0.
    const int level =
        PlayerSaves::Instance != nullptr ? PlayerSaves::Instance->CurrentUserInfo.CompanyLevel.Get() : 0;
    const std::string marker = "EnemyAtLevelSkin_" + std::to_string(level);
    // A marker of 1 means this level's look has been drawn before. It must be settled before the
    // first StoreOrRecall below.
    CreateNew = (preferences_ != nullptr ? preferences_->GetInt(marker, 0) : 0) != 1;

    // The draw gives 0 to 99, so 26 values in 100 lead to a half-strength shape and the rest to
    // the full one.
    const float fill = StoreOrRecall("_FillAmount", Random::Range(0, 100) < 26 ? 0.5f : 1.0f);
    const int preset = StoreOrRecall("rndPreset", Random::Range(1, 5));
    const FighterConstitutionConfig& conf = *CurrConf;
    // Draws are 1 to 4. Normal stands for 1 and also catches any stored number outside the known
    // ones.
    const ConstitutionPreset& to = preset == 2   ? conf.FatPreset
                                   : preset == 3 ? conf.ThinPreset
                                   : preset == 4 ? conf.MusclePreset
                                                 : conf.NormalPreset;
    // Example: preset 2 with fill 0.5 gives a body halfway between normal and fat. With preset 1
    // both ends are the same, so the fill changes nothing.
    LoadPreset(conf.NormalPreset, to, fill);
    RandomizeScaleColors();

    // Cleared after the last draw, since RandomizeScaleColors depends on it too; later calls then
    // recall the look.
    CreateNew = false;
    if (preferences_ != nullptr) {
        // Written last, so a level is marked only once its values have been handed to the
        // preferences.
        preferences_->SetInt(marker, 1);
    }
}

void FighterCustomizer::RandomizeScaleColors() {
    RandomizaScale();
    RandomizeColors();
    RandomizeOutfit();
}

void FighterCustomizer::RandomizaScale() {
    const float f = StoreOrRecall("scaleFill", Random::Range(0.0f, 1.0f));
    if (ParentScale != nullptr && CurrConf) {
        // With limits 0.8 and 1.2, a draw of 0.25 gives 0.8 + 0.4 * 0.25 = 0.9.
        ParentScale->SetUniformScale(CurrConf->MinParentScale +
                                     (CurrConf->MaxParentScale - CurrConf->MinParentScale) * f);
    }
}

// One skin draw covers body and feet, and one outfit draw covers helmet, feet, trousers and
// gloves, so these parts match. The belt has a draw of its own from the outfit list. Hidden
// helmets and trousers are coloured too, so the order relative to RandomizeOutfit does not matter.
void FighterCustomizer::RandomizeColors() {
    if (!CurrConf) {
        return;
    }
    const auto& skins = CurrConf->SkinColors;
    const auto& outfits = CurrConf->OutfitColors;
    const int s = StoreOrRecall("SkinClr", Random::Range(0, static_cast<int>(skins.size())));
    const Material* skin = At(skins, s, "SkinClr");
    for (Renderer* r : BodiesSkinnedMeshes) {
        SetSlot(r, 0, skin);
    }
    const int o = StoreOrRecall("OutFitClr", Random::Range(0, static_cast<int>(outfits.size())));
    const Material* outfit = At(outfits, o, "OutFitClr");
    for (Renderer* r : HelmetsSkinnedMeshes) {
        SetSlot(r, 0, outfit);
    }
    // Foot meshes carry two materials: skin in slot 0 and the outfit colour in slot 1.
    for (Renderer* r : FeetSkinnedMeshes) {
        SetSlot(r, 0, skin);
        SetSlot(r, 1, outfit);
    }
    for (Renderer* r : PantsSkinnedMeshes) {
        SetSlot(r, 0, outfit);
    }
    for (Renderer* r : GlovesSkinnedMeshes) {
        SetSlot(r, 0, outfit);
    }
    const int b = StoreOrRecall("BeltClr", Random::Range(0, static_cast<int>(outfits.size())));
    const Material* belt = At(outfits, b, "BeltClr");
    for (Renderer* r : BeltSkinnedMeshes) {
        SetSlot(r, 0, belt);
    }
}

void FighterCustomizer::RandomizeOutfit() {
    const int h =
        StoreOrRecall("rndHelmet", Random::Range(-1, static_cast<int>(HelmetsSkinnedMeshes.size())));
    ShowOnly(HelmetsSkinnedMeshes, h, "rndHelmet", true);
    const int p = StoreOrRecall("rndPants", Random::Range(0, static_cast<int>(PantsSkinnedMeshes.size())));
    ShowOnly(PantsSkinnedMeshes, p, "rndPants", false);
}

void FighterCustomizer::LoadPreset(const ConstitutionPreset& _presetFrom, const ConstitutionPreset& _presetTo,
                                   float _fill) {
    // The world rotations are those of the reference pose: the bones' parents must stand in it first.
    if (CurAnim != nullptr) {
        CurAnim->SetTrigger("ToTPose");
        // Advancing the animator here makes it act on the trigger before the bones are written
        // below.
        CurAnim->Advance(GetWorld().DeltaTime());
    }
    const float t = Clamp01(_fill);
    if (MainScale != nullptr) {
        MainScale->LocalScale = Lerp3(_presetFrom.Scale_MainScale, _presetTo.Scale_MainScale, t);
    }
    for (std::size_t i = 0; i < kConstitutionBoneCount; ++i) {
        Transform* bone = this->*kBoneMembers[i];
        // Bones left unassigned are skipped, so a model may lack some of them.
        if (bone == nullptr) {
            continue;
        }
        const ConstitutionBoneFields& f = kConstitutionBones[i];
        // Position and scale are relative to the parent, while the rotation is set in world space;
        // that is why it depends on the pose the parents are in.
        bone->LocalPosition = Lerp3(_presetFrom.*f.Position, _presetTo.*f.Position, t);
        bone->LocalScale = Lerp3(_presetFrom.*f.Scale, _presetTo.*f.Scale, t);
        bone->SetWorldRotation(Quaternion::Nlerp(_presetFrom.*f.Quat, _presetTo.*f.Quat, t));
    }
}

// The preset should be taken while the model stands in the reference pose, because LoadPreset
// applies the saved world rotation in that pose. A missing bone leaves its old preset values in
// place.
void FighterCustomizer::SavePreset(ConstitutionPreset& _preset) {
    if (MainScale != nullptr) {
        _preset.Scale_MainScale = MainScale->LocalScale;
    }
    for (std::size_t i = 0; i < kConstitutionBoneCount; ++i) {
        const Transform* bone = this->*kBoneMembers[i];
        if (bone == nullptr) {
            continue;
        }
        const ConstitutionBoneFields& f = kConstitutionBones[i];
        _preset.*f.Position = bone->LocalPosition;
        _preset.*f.Rotation = bone->LocalEulerAngles();
        _preset.*f.Scale = bone->LocalScale;
        // This world rotation is what LoadPreset reads back; the Euler angles stored above are not
        // used there.
        _preset.*f.Quat = bone->WorldRotation();
    }
}

void FighterCustomizer::OnFrame() {
    if (CurrConf) {
        // Pointers to the flags, so that clearing one reaches the component's own field. Saves are
        // served before loads: with both set for one preset, the load applies the shape just
        // saved.
        const std::array<std::pair<bool*, ConstitutionPreset*>, 4> saves{{
            {&SaveNormalPreset, &CurrConf->NormalPreset},
            {&SaveFatPreset, &CurrConf->FatPreset},
            {&SaveThinPreset, &CurrConf->ThinPreset},
            {&SaveMusclePreset, &CurrConf->MusclePreset},
        }};
        for (auto [flag, preset] : saves) {
            if (*flag) {
                *flag = false;
                // The flag is cleared before Lock is tested, so a refused save does not wait and
                // fire once the lock is opened.
                if (!Lock) {
                    SavePreset(*preset);
                }
            }
        }
        const std::array<std::pair<bool*, const ConstitutionPreset*>, 4> loads{{
            {&LoadNormalPreset, &CurrConf->NormalPreset},
            {&LoadFatPreset, &CurrConf->FatPreset},
            {&LoadThinPreset, &CurrConf->ThinPreset},
            {&LoadMusclePreset, &CurrConf->MusclePreset},
        }};
        for (auto [flag, preset] : loads) {
            if (*flag) {
                *flag = false;
                // Blends from the normal shape by FillCurrent, not by the stored _FillAmount.
                // Size, colours and clothes are then applied again under the rule CreateNew sets.
                LoadPreset(CurrConf->NormalPreset, *preset, FillCurrent);
                RandomizeScaleColors();
            }
        }
    }
    // Outside the config check because RandomizeAll makes its own; without a config the switch is
    // just cleared.
    if (RandomizeAllThings) {
        RandomizeAllThings = false;
        RandomizeAll();
    }
}

} // namespace ringside
