#pragma once

#include "fighters/ConstitutionPreset.h"
#include "platform/engine/Material.h"

#include <memory>
#include <string>
#include <vector>

namespace ringside {

// The enemies' body shapes, size range and materials: a configuration asset shared by every
// customizer that references it (saving a preset changes it in memory for all of them).
struct FighterConstitutionConfig {
    ConstitutionPreset NormalPreset;
    ConstitutionPreset FatPreset;
    ConstitutionPreset ThinPreset;
    ConstitutionPreset MusclePreset;
    float MinParentScale = 0.8f; // overall size factor
    float MaxParentScale = 1.2f;
    std::vector<std::shared_ptr<Material>> SkinColors;
    std::vector<std::shared_ptr<Material>> OutfitColors;

    // Reads the asset (assets/fighters/constitution.json); returns the first problem as one line
    // naming the file, the key and what was expected, or an empty text.
    static std::string Load(const std::string& path, FighterConstitutionConfig& out);
};

} // namespace ringside
