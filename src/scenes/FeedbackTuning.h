#pragma once

#include "platform/engine/Math.h"

#include <string>
#include <utility>
#include <vector>

namespace ringside {

class ParticleSystem;
class World;

// How one kind of burst looks (count, life, launch speed, pull, size, impact flash).
struct ParticleStyle {
    int Count = 24;
    float Lifetime = 0.6f;
    Vector2 Speed{1.5f, 4.0f};
    float Gravity = 6.0f;
    float Size = 0.07f;
    float Flash = 0.0f;
    float FlashTime = 0.12f;

    void ApplyTo(ParticleSystem& system) const;
};

// Hit feedback of the fight scene, from assets/scenes/feedback.json: the looks of the particle
// bursts (each burst object named there takes its style when the scene is built; its colour stays
// the builder's) and of the damage numbers that pop at the struck body.
struct FeedbackTuning {
    std::vector<std::pair<std::string, ParticleStyle>> Systems; // object name, style
    float HitNumberSize = 110.0f;                               // interface units
    Vector2 HitNumberBoxPerSize{4.0f, 1.4f}; // a number's box, in type sizes: room for its digits
    Color HitNumberOnEnemy, HitNumberOnPlayer;
    Vector3 HitNumberLift{0.0f, 0.45f, 0.0f};        // metres above the chest
    Vector3 HitNumberMachineLift{0.0f, -0.1f, 0.0f}; // metres from the machine's bag
    // Kept on the screen: a character's width and the height at the pop, in type sizes; the drift, units.
    Vector3 HitNumberKeep{0.95f, 1.4f, 130.0f};

    // Reads the file; returns the first problem as one line naming the file, the key and what was
    // expected, or an empty text.
    static std::string Load(const std::string& path, FeedbackTuning& out);
    // Gives every particle system of the world whose object is named here its style.
    void ApplyParticles(World& world) const;
};

} // namespace ringside
