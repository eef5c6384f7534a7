/*
 * Defines the table that lets code loop over a preset's bones instead of naming each field. An
 * entry pairs a bone's name with pointers to its four preset members.
 */
#include "fighters/ConstitutionPreset.h"

namespace ringside {

// Pastes the bone name onto the four field prefixes, so HeadScale gives the text "HeadScale" and
// members such as Position_HeadScale. A misspelt bone does not compile.
#define RINGSIDE_BONE(B)                                                                                     \
    ConstitutionBoneFields {                                                                                 \
#B, &ConstitutionPreset::Position_##B, &ConstitutionPreset::Rotation_##B,                            \
            &ConstitutionPreset::Scale_##B, &ConstitutionPreset::Quat_##B                                    \
    }

// Too many entries fail to compile, but too few leave trailing ones with null names and member
// pointers, so keep the list and kConstitutionBoneCount in step.
const std::array<ConstitutionBoneFields, kConstitutionBoneCount> kConstitutionBones{{
    RINGSIDE_BONE(NeckScale),
    RINGSIDE_BONE(HeadScale),
    RINGSIDE_BONE(ArmScale1_L),
    RINGSIDE_BONE(ArmScale1_R),
    RINGSIDE_BONE(ArmScale2_L),
    RINGSIDE_BONE(ArmScale2_R),
    RINGSIDE_BONE(HandScale_L),
    RINGSIDE_BONE(HandScale_R),
    RINGSIDE_BONE(ChestScale),
    RINGSIDE_BONE(StomachScale),
    RINGSIDE_BONE(StomachScale_L),
    RINGSIDE_BONE(StomachScale_R),
    RINGSIDE_BONE(Leg1Scale_L),
    RINGSIDE_BONE(Leg1Scale_R),
    RINGSIDE_BONE(Leg2Scale_L),
    RINGSIDE_BONE(Leg2Scale_R),
    RINGSIDE_BONE(FootScale_L),
    RINGSIDE_BONE(FootScale_R),
}};

#undef RINGSIDE_BONE

} // namespace ringside
