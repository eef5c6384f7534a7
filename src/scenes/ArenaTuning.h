#pragma once

#include "fighters/ArenaColor.h"
#include "platform/engine/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ringside {

// The arena around the fight, read from assets/scenes/arena.json. Metres; the ring's canvas top is
// the floor (y = 0). Stand tier t runs at half-width FirstHalf + t TierStep with its seats at height
// FirstSeatHeight + t TierRise.
struct ArenaTuning {
    float RingHalf = 3.0f;
    float PostHeight = 1.5f;
    std::vector<float> RopeHeights;
    std::vector<Color> RopeColors; // one per rope height
    float RopeRadius = 0.03f;
    Color SkirtColor, CanvasColor, LogoColor, PostColor, CapColor;
    float LogoDiameter = 2.6f;
    std::vector<Color> PadColors; // corner pads, counter-clockwise from (+x, +z); four

    float FloorSize = 60.0f;
    Color FloorColor;

    int Tiers = 5;
    float FirstHalf = 5.0f, TierStep = 1.1f, FirstSeatHeight = -0.8f, TierRise = 0.6f;
    Color StepColor;
    float SeatSpacing = 0.62f;
    int Segments = 4; // stretches of seats along one side of a tier, each shown or culled apart

    int AnimatedTiers = 3; // front tiers of the far stand (+z) seated with animated members
    std::uint32_t CrowdSeed = 7;
    float EmptySeat = 0.08f, Jitter = 0.12f, RaisedArm = 0.3f; // chances and metres
    Vector2 Heights{0.75f, 0.95f};                             // of a decorative figure's torso
    std::vector<Color> Skins, Shirts, Pants;

    std::vector<Vector3> RaySources;
    float RayAim = 0.15f;  // a ray aims at its source's ground point scaled by this toward the centre
    float RayWidth = 2.4f; // of a beam where it meets the floor
    ArenaColor SceneColors;
    std::vector<ArenaColor> RayColors;

    float StandHalf(int tier) const { return FirstHalf + TierStep * static_cast<float>(tier); }
    float SeatHeight(int tier) const { return FirstSeatHeight + TierRise * static_cast<float>(tier); }

    // Reads the file; returns the first problem as one line naming the file, the key and what was
    // expected, or an empty text.
    static std::string Load(const std::string& path, ArenaTuning& out);
};

} // namespace ringside
