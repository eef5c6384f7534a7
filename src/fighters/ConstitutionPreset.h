/*
 * Holds the data of a body shape and a way to walk it generically. ConstitutionPreset stores plain
 * named fields, while ConstitutionBoneFields holds pointers to those members, so one table serves
 * every preset object. A new bone needs four fields here, an entry in kConstitutionBones and a
 * higher kConstitutionBoneCount.
 */
#pragma once

#include "platform/engine/Math.h"

#include <array>

namespace ringside {

// One body shape: the poses of the model's shaping bones. Per bone: local position, local Euler
// angles (degrees; kept for authoring, not used when loading), local scale and world rotation.
struct ConstitutionPreset {
    // Stands outside the bone table because it has a scale only; the config loader reads it by its
    // own key.
    Vector3 Scale_MainScale;
    // From here on the field names follow a fixed pattern, Position_, Rotation_, Scale_ or Quat_
    // plus the bone name. The table's macro builds members from it and the loader builds file keys
    // from it, so renaming a field affects both.
    Vector3 Position_NeckScale;
    Vector3 Rotation_NeckScale;
    Vector3 Scale_NeckScale;
    Quaternion Quat_NeckScale;
    Vector3 Position_HeadScale;
    Vector3 Rotation_HeadScale;
    Vector3 Scale_HeadScale;
    Quaternion Quat_HeadScale;
    Vector3 Position_ArmScale1_L;
    Vector3 Rotation_ArmScale1_L;
    Vector3 Scale_ArmScale1_L;
    Quaternion Quat_ArmScale1_L;
    Vector3 Position_ArmScale1_R;
    Vector3 Rotation_ArmScale1_R;
    Vector3 Scale_ArmScale1_R;
    Quaternion Quat_ArmScale1_R;
    Vector3 Position_ArmScale2_L;
    Vector3 Rotation_ArmScale2_L;
    Vector3 Scale_ArmScale2_L;
    Quaternion Quat_ArmScale2_L;
    Vector3 Position_ArmScale2_R;
    Vector3 Rotation_ArmScale2_R;
    Vector3 Scale_ArmScale2_R;
    Quaternion Quat_ArmScale2_R;
    Vector3 Position_HandScale_L;
    Vector3 Rotation_HandScale_L;
    Vector3 Scale_HandScale_L;
    Quaternion Quat_HandScale_L;
    Vector3 Position_HandScale_R;
    Vector3 Rotation_HandScale_R;
    Vector3 Scale_HandScale_R;
    Quaternion Quat_HandScale_R;
    Vector3 Position_ChestScale;
    Vector3 Rotation_ChestScale;
    Vector3 Scale_ChestScale;
    Quaternion Quat_ChestScale;
    Vector3 Position_StomachScale;
    Vector3 Rotation_StomachScale;
    Vector3 Scale_StomachScale;
    Quaternion Quat_StomachScale;
    // The side suffix is part of the bone name: StomachScale, StomachScale_L and StomachScale_R
    // are three separate entries in the table.
    Vector3 Position_StomachScale_L;
    Vector3 Rotation_StomachScale_L;
    Vector3 Scale_StomachScale_L;
    Quaternion Quat_StomachScale_L;
    Vector3 Position_StomachScale_R;
    Vector3 Rotation_StomachScale_R;
    Vector3 Scale_StomachScale_R;
    Quaternion Quat_StomachScale_R;
    Vector3 Position_Leg1Scale_L;
    Vector3 Rotation_Leg1Scale_L;
    Vector3 Scale_Leg1Scale_L;
    Quaternion Quat_Leg1Scale_L;
    Vector3 Position_Leg1Scale_R;
    Vector3 Rotation_Leg1Scale_R;
    Vector3 Scale_Leg1Scale_R;
    Quaternion Quat_Leg1Scale_R;
    Vector3 Position_Leg2Scale_L;
    Vector3 Rotation_Leg2Scale_L;
    Vector3 Scale_Leg2Scale_L;
    Quaternion Quat_Leg2Scale_L;
    Vector3 Position_Leg2Scale_R;
    Vector3 Rotation_Leg2Scale_R;
    Vector3 Scale_Leg2Scale_R;
    Quaternion Quat_Leg2Scale_R;
    Vector3 Position_FootScale_L;
    Vector3 Rotation_FootScale_L;
    Vector3 Scale_FootScale_L;
    Quaternion Quat_FootScale_L;
    Vector3 Position_FootScale_R;
    Vector3 Rotation_FootScale_R;
    Vector3 Scale_FootScale_R;
    Quaternion Quat_FootScale_R;
};

// The four fields of one shaping bone, so loaders and the customizer walk the bones in order.
struct ConstitutionBoneFields {
    // Also the end of the bone's keys in the config file: "NeckScale" in the fat preset is read
    // from "FatPreset.Position_NeckScale" and its three siblings.
    const char* Name;
    // A pointer to member holds no value itself; it is applied to a preset, as in
    // p.*bone.Position.
    Vector3 ConstitutionPreset::*Position;
    Vector3 ConstitutionPreset::*Rotation;
    Vector3 ConstitutionPreset::*Scale;
    Quaternion ConstitutionPreset::*Quat;
};

// Counts the bones with all four fields, so Scale_MainScale is not included.
inline constexpr std::size_t kConstitutionBoneCount = 18;

// The shaping bones in the presets' order.
extern const std::array<ConstitutionBoneFields, kConstitutionBoneCount> kConstitutionBones;

} // namespace ringside
