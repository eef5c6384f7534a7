#pragma once

#include "fighters/FighterConstitutionConfig.h"
#include "platform/engine/Component.h"

#include <memory>
#include <string_view>
#include <vector>

namespace ringside {

class Animator;
class PlainPreferences;
class Renderer;
class Transform;

// Gives the enemy of each campaign level its own body shape, size, materials, helmet and trousers.
// The look is drawn on the level's first visit, stored in the plain preferences under shared keys
// (only the per-level marker names the level) and read back on later visits.
class FighterCustomizer : public Component {
public:
    Transform* ParentScale = nullptr; // uniform scale = overall size
    Transform* MainScale = nullptr;   // body root, scaled by the presets
    Transform* HeadScale = nullptr;
    Transform* NeckScale = nullptr;
    Transform* ArmScale1_L = nullptr;
    Transform* ArmScale1_R = nullptr;
    Transform* ArmScale2_L = nullptr;
    Transform* ArmScale2_R = nullptr;
    Transform* HandScale_L = nullptr;
    Transform* HandScale_R = nullptr;
    Transform* ChestScale = nullptr;
    Transform* StomachScale = nullptr;
    Transform* StomachScale_L = nullptr;
    Transform* StomachScale_R = nullptr;
    Transform* Leg1Scale_L = nullptr;
    Transform* Leg1Scale_R = nullptr;
    Transform* Leg2Scale_L = nullptr;
    Transform* Leg2Scale_R = nullptr;
    Transform* FootScale_L = nullptr;
    Transform* FootScale_R = nullptr;
    float FillCurrent = 1.0f; // blend factor of the load switches

    // Authoring switches, served (and cleared) at the next frame.
    bool SaveNormalPreset = false;
    bool SaveFatPreset = false;
    bool SaveThinPreset = false;
    bool SaveMusclePreset = false;
    bool LoadNormalPreset = false;
    bool LoadFatPreset = false;
    bool LoadThinPreset = false;
    bool LoadMusclePreset = false;
    bool RandomizeAllThings = false;
    bool Lock = true; // while true the save switches are only cleared

    std::vector<Renderer*> HelmetsSkinnedMeshes;
    std::vector<Renderer*> BodiesSkinnedMeshes;
    std::vector<Renderer*> FeetSkinnedMeshes;
    std::vector<Renderer*> PantsSkinnedMeshes;
    std::vector<Renderer*> GlovesSkinnedMeshes;
    std::vector<Renderer*> BeltSkinnedMeshes;
    std::shared_ptr<FighterConstitutionConfig> CurrConf;
    Animator* CurAnim = nullptr;
    // True only while a level's first look is being drawn and stored.
    bool CreateNew = false;

    // The look of the current level, drawn and stored the first time.
    void RandomizeAll();
    void RandomizeScaleColors();
    void RandomizaScale();
    void RandomizeColors();
    void RandomizeOutfit();
    // Puts the model in its reference pose, then poses the shaping bones `_fill` of the way
    // (clamped to 0..1) from one shape to the other.
    void LoadPreset(const ConstitutionPreset& _presetFrom, const ConstitutionPreset& _presetTo, float _fill);
    // Copies the shaping bones' current poses into the preset.
    void SavePreset(ConstitutionPreset& _preset);

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    // The store-or-recall rule: `fresh` is written under `key` while CreateNew, otherwise the
    // stored value is used (or `fresh` when the key is missing, without writing it).
    int StoreOrRecall(std::string_view key, int fresh);
    float StoreOrRecall(std::string_view key, float fresh);

    PlainPreferences* preferences_ = nullptr;
};

} // namespace ringside
