/*
 * Builds the arena from one tuning record and returns the colorizer, which holds the light rays'
 * particle systems and the glow material. The ring, the stands with their seated figures and the
 * hall floor are static; the rays, the glow strips and the animated crowd are not. The ring's
 * centre is the origin, and the animated crowd sits on the +z side. Stands and BuildArena work out
 * the seats separately with the same formulas, so the animated rows fit the places that Stands
 * leaves free.
 */
#include "scenes/ArenaBuilder.h"

#include "fighters/ArenaColorizer.h"
#include "fighters/CitizenController.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/RigidBody.h"
#include "platform/engine/World.h"
#include "scenes/ArenaTuning.h"
#include "scenes/FightSceneTuning.h"

#include <cmath>
#include <random>
#include <string>

namespace ringside {
namespace {

std::shared_ptr<Material> Paint(const std::string& name, Color color) {
    auto material = std::make_shared<Material>();
    material->Name = name;
    material->SetColor("_Color", color);
    return material;
}

std::vector<std::shared_ptr<Material>> Palette(const std::string& name, const std::vector<Color>& colors) {
    std::vector<std::shared_ptr<Material>> out;
    for (Color c : colors) {
        out.push_back(Paint(name + std::to_string(out.size()), c));
    }
    return out;
}

float Length(Vector3 v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// The shortest rotation taking +y onto the unit vector `to`.
Quaternion FromUp(Vector3 to) {
    // Half-way vector trick: q = (cross(up, to), 1 + dot(up, to)), normalised.
    Quaternion q{to.z, 0.0f, -to.x, 1.0f + to.y};
    // For `to` = +x, q is (0, 0, -1, 1), n is 1.414 and the result is a turn of -90 degrees about
    // z, which takes +y to +x.
    const float n = std::sqrt(q.x * q.x + q.z * q.z + q.w * q.w);
    // Straight down makes q zero: no single turn is the shortest, and dividing by n would give
    // NaN, so a half turn about x is taken.
    if (n < 1e-6f) {
        return Quaternion::FromEuler({180.0f, 0.0f, 0.0f});
    }
    return {q.x / n, 0.0f, q.z / n, q.w / n};
}

// A part of the unchanging arena: drawn from what the window prepares once.
Renderer* Fixture(World& world, const std::string& name, SceneObject* parent, PrimitiveShape shape,
                  Vector3 at, Vector3 size, Color color, Quaternion rotation = {}) {
    SceneObject* o = world.CreateObject(name, parent);
    o->GetTransform().LocalPosition = at;
    o->GetTransform().LocalRotation = rotation;
    o->GetTransform().LocalScale = size;
    auto* renderer = o->AddComponent<Renderer>();
    renderer->Shape = shape;
    renderer->Static = true;
    renderer->SharedMaterials = {Paint(name, color)};
    return renderer;
}

// A cylinder of radius r from a to b.
void Rod(World& world, const std::string& name, SceneObject* parent, Vector3 a, Vector3 b, float r,
         Color color) {
    // The cylinder is centred on its origin and stands along y, so it is placed at the midpoint,
    // with the length as its y scale and the diameter as x and z. The ends must differ, as the
    // axis is divided by its length.
    const Vector3 axis = b - a;
    const float length = Length(axis);
    Fixture(world, name, parent, PrimitiveShape::Cylinder, (a + b) * 0.5f, {2.0f * r, length, 2.0f * r},
            color, FromUp(axis * (1.0f / length)));
}

void Ring(World& world, SceneObject* arena, const ArenaTuning& t) {
    SceneObject* ring = world.CreateObject("Ring", arena);
    // Heights count from the canvas's top at y = 0: its box is centred at -0.06 and 0.12 thick.
    // The skirt reaches from -0.1, inside the canvas, down to -1.0, the top of the hall floor.
    const float half = t.RingHalf;
    // Apron and skirt, the pale canvas, and the centre logo a shade darker.
    Fixture(world, "Skirt", ring, PrimitiveShape::Box, {0, -0.55f, 0},
            {half * 2 + 0.2f, 0.9f, half * 2 + 0.2f}, t.SkirtColor);
    // The canvas is also what a knocked-out body lands on.
    Fixture(world, "Canvas", ring, PrimitiveShape::Box, {0, -0.06f, 0},
            {half * 2 + 0.5f, 0.12f, half * 2 + 0.5f}, t.CanvasColor)
        ->Object()
        .AddComponent<Collider>();
    // Its lower face lies on the canvas and its upper one 0.002 above, so the two visible surfaces
    // do not fight in the depth test.
    Fixture(world, "Logo", ring, PrimitiveShape::Cylinder, {0, 0.001f, 0},
            {t.LogoDiameter, 0.002f, t.LogoDiameter}, t.LogoColor);
    // In order round the ring, so that each corner and the next, with 3 going back to 0, span one
    // side; another order would run ropes across the middle.
    const Vector3 corners[4] = {{half, 0, half}, {-half, 0, half}, {-half, 0, -half}, {half, 0, -half}};
    for (int i = 0; i < 4; ++i) {
        const Vector3 c = corners[i];
        const std::string post = "Post" + std::to_string(i);
        // Centre and length put the foot at -0.2, hidden in the skirt, and the top at PostHeight,
        // where the cap sits: a height of 1.4 gives a centre of 0.6 and a length of 1.6.
        Fixture(world, post, ring, PrimitiveShape::Cylinder, c + Vector3{0, t.PostHeight * 0.5f - 0.1f, 0},
                {0.16f, t.PostHeight + 0.2f, 0.16f}, t.PostColor);
        Fixture(world, post + "Pad", ring, PrimitiveShape::Cylinder, c + Vector3{0, 0.85f, 0},
                {0.26f, 0.9f, 0.26f}, t.PadColors[static_cast<std::size_t>(i)]);
        Fixture(world, post + "Cap", ring, PrimitiveShape::Sphere, c + Vector3{0, t.PostHeight, 0},
                {0.18f, 0.18f, 0.18f}, t.CapColor);
        const Vector3 next = corners[(i + 1) % 4];
        // RopeColors is read with the index of RopeHeights and needs at least as many entries.
        for (std::size_t r = 0; r < t.RopeHeights.size(); ++r) {
            const Vector3 up{0, t.RopeHeights[r], 0};
            Rod(world, post + "Rope" + std::to_string(r), ring, c + up, next + up, t.RopeRadius,
                t.RopeColors[r]);
        }
    }
}

// The stands all around the ring: per tier and side, its step and Segments stretches of seated
// decorative figures (each group shown or culled on its own). The seats of the animated crowd
// stay free. The figures draw from a generator of their own, never from the game's stream.
void Stands(World& world, SceneObject* arena, const ArenaTuning& t) {
    // The draws come in a fixed order, so adding, dropping or moving one changes the figures after
    // it.
    std::mt19937 random(t.CrowdSeed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const auto skins = Palette("StandSkin", t.Skins);
    const auto pants = Palette("StandPants", t.Pants);
    SceneObject* stands = world.CreateObject("Stands", arena);
    for (int tier = 0; tier < t.Tiers; ++tier) {
        const float half = t.StandHalf(tier);
        const float base = t.SeatHeight(tier);
        // Rounded down, with the remainder spread over the side below: half 5 and spacing 0.6 give
        // 16 seats 0.625 apart, the first centred at -4.6875. BuildArena repeats both formulas for
        // the animated rows; keep them the same.
        const int perSide = static_cast<int>(half * 2 / t.SeatSpacing);
        for (int side = 0; side < 4; ++side) {
            const std::string name = "Tier" + std::to_string(tier) + "Side" + std::to_string(side);
            SceneObject* group = world.CreateObject(name, stands);
            const bool alongX = side % 2 == 0;
            const float sign = side < 2 ? 1.0f : -1.0f;
            const float depth = t.TierStep;
            // The step's top is at the seat height. Its length reaches past `half` by half a depth
            // at each end, so neighbouring steps close the corners.
            Fixture(world, name + "Step", group, PrimitiveShape::Box,
                    alongX ? Vector3{0, base - 0.25f, sign * half} : Vector3{sign * half, base - 0.25f, 0},
                    alongX ? Vector3{half * 2 + depth, 0.5f, depth} : Vector3{depth, 0.5f, half * 2 + depth},
                    t.StepColor);
            std::vector<SceneObject*> segments;
            for (int s = 0; s < t.Segments; ++s) {
                segments.push_back(world.CreateObject(name + "Seats" + std::to_string(s), stands));
            }
            for (int k = 0; k < perSide; ++k) {
                if (side == 0 && tier < t.AnimatedTiers) {
                    continue;
                }
                if (unit(random) < t.EmptySeat) {
                    continue;
                }
                const float along =
                    -half + (static_cast<float>(k) + 0.5f) * (half * 2 / static_cast<float>(perSide));
                const float jitter = (unit(random) - 0.5f) * t.Jitter;
                static constexpr float kYaw[4] = {180.0f, 270.0f, 0.0f, 90.0f}; // facing the ring
                const Vector3 at = side == 0   ? Vector3{along, base, half + jitter}
                                   : side == 1 ? Vector3{half + jitter, base, along}
                                   : side == 2 ? Vector3{along, base, -half + jitter}
                                               : Vector3{-half + jitter, base, along};
                const float torso = t.Heights.x + unit(random) * (t.Heights.y - t.Heights.x);
                // Shirts, skins and pants must each hold a colour, since the remainder divides by
                // their sizes.
                const std::size_t shirt = random() % t.Shirts.size();
                const float shade = 0.8f + 0.2f * unit(random);
                const std::size_t skin = random() % t.Skins.size();
                const bool cheering = unit(random) < t.RaisedArm;

                // The side is split into even stretches: with 16 seats and 4 segments, seats 0 to
                // 3 go to stretch 0 and seat 15 to 60 / 16 = 3. As k stays below perSide, the
                // index stays below Segments.
                SceneObject* fan = world.CreateObject(
                    "Fan" + std::to_string(k), segments[static_cast<std::size_t>(k * t.Segments / perSide)]);
                fan->GetTransform().LocalPosition = at;
                fan->GetTransform().SetLocalEulerAngles({0.0f, kYaw[side], 0.0f});
                // The figure is 1.12 m tall at unit scale; a decorative one stands its torso plus head.
                fan->GetTransform().LocalScale = Vector3::One() * ((torso + 0.31f) / 1.12f);
                auto* figure = fan->AddComponent<Renderer>();
                figure->Shape = PrimitiveShape::CrowdFigure;
                figure->Static = true;
                const Color c = t.Shirts[shirt];
                // Skin, shirt, pants: the same order as in the animated crowd. The shirt gets its
                // own material because its shade is drawn per figure; the pants follow from the
                // two other picks without a draw.
                figure->SharedMaterials = {skins[skin],
                                           Paint("StandShirt", {c.r * shade, c.g * shade, c.b * shade, c.a}),
                                           pants[(shirt + skin) % pants.size()]};
                for (float arm : {-1.0f, 1.0f}) {
                    SceneObject* bone = world.CreateObject(arm < 0 ? "ArmL" : "ArmR", fan);
                    bone->GetTransform().LocalPosition = {arm * 0.25f, 0.76f, 0.0f};
                    if (arm > 0 && cheering) {
                        bone->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 165.0f});
                    }
                }
            }
        }
    }
}

// Uses the given material itself, not a copy, so one change of its tint reaches every strip that
// shares it.
void GlowStrip(World& world, SceneObject* parent, const std::string& name, Vector3 at, Vector3 size,
               const std::shared_ptr<Material>& glow) {
    SceneObject* o = world.CreateObject(name, parent);
    o->GetTransform().LocalPosition = at;
    o->GetTransform().LocalScale = size;
    auto* renderer = o->AddComponent<Renderer>();
    renderer->Shape = PrimitiveShape::Box;
    renderer->SharedMaterials = {glow};
}

// Four strips around a square of half-width `half` at height `y`.
void GlowSquare(World& world, SceneObject* parent, const std::string& name, float half, float y, float length,
                const std::shared_ptr<Material>& glow) {
    const float thick = 0.035f;
    GlowStrip(world, parent, name + "N", {0, y, half}, {length, 0.05f, thick}, glow);
    GlowStrip(world, parent, name + "S", {0, y, -half}, {length, 0.05f, thick}, glow);
    GlowStrip(world, parent, name + "E", {half, y, 0}, {thick, 0.05f, length}, glow);
    GlowStrip(world, parent, name + "W", {-half, y, 0}, {thick, 0.05f, length}, glow);
}

} // namespace

ArenaColorizer* BuildArena(World& world, const ArenaTuning& t) {
    SceneObject* arena = world.CreateObject("Arena");
    auto* colorizer = arena->AddComponent<ArenaColorizer>();
    colorizer->RayColors = t.RayColors;
    colorizer->ArenaAdditiveMat = std::make_shared<Material>();
    colorizer->ArenaAdditiveMat->Name = "ArenaAdditive";
    colorizer->ArenaAdditiveMat->SetColor("_TintColor", t.SceneColors.AdditiveArenaColor);

    // Nearest first, so the depth test spares the shading of what they hide: the ring, the stands
    // tier by tier outward, the hall floor under it all.
    Ring(world, arena, t);
    Stands(world, arena, t);
    SceneObject* hall = world.CreateObject("Hall", arena);
    Fixture(world, "Floor", hall, PrimitiveShape::Box, {0, -1.05f, 0}, {t.FloorSize, 0.1f, t.FloorSize},
            t.FloorColor);

    // The rays hang from the lighting rig, each a beam aimed near the ring's centre.
    SceneObject* rays = world.CreateObject("LightRays", arena);
    for (std::size_t i = 0; i < t.RaySources.size(); ++i) {
        const Vector3 source = t.RaySources[i];
        // The aim point is the source's x and z times RayAim, at height 0: a source at (4, 8, 0)
        // with 0.25 aims at (1, 0, 0). The ray's +y points from there back up to the source, and
        // its y scale is the distance.
        const Vector3 toSource = source - Vector3{source.x * t.RayAim, 0.0f, source.z * t.RayAim};
        const float length = Length(toSource);
        SceneObject* ray = world.CreateObject("Ray" + std::to_string(i), rays);
        ray->GetTransform().LocalPosition = source;
        ray->GetTransform().LocalRotation = FromUp(toSource * (1.0f / length));
        ray->GetTransform().LocalScale = {t.RayWidth, length, t.RayWidth};
        auto* particles = ray->AddComponent<ParticleSystem>();
        particles->StartColor = t.SceneColors.RayColor;
        colorizer->RaysParticles.push_back(particles);
        ray->AddComponent<Renderer>()->Shape = PrimitiveShape::LightBeam;
    }

    // Neon strips on the ring apron and along the front edge of every stand tier.
    SceneObject* glow = world.CreateObject("ArenaGlow", arena);
    const auto& additive = colorizer->ArenaAdditiveMat;
    // The skirt's side face. The strips are centred 0.01 outside it, so that part of their 0.035
    // thickness stands out and shows.
    const float apron = t.RingHalf + 0.1f;
    GlowSquare(world, glow, "Apron", apron + 0.01f, -0.22f, apron * 2.0f, additive);
    GlowSquare(world, glow, "ApronLow", apron + 0.01f, -0.9f, apron * 2.0f, additive);
    for (int tier = 0; tier < t.Tiers; ++tier) {
        const float half = t.StandHalf(tier);
        // The 0.56 is fixed, while the step's front edge lies at half - TierStep / 2, so a changed
        // TierStep needs a new value here. The strip sits just under the step's top.
        GlowSquare(world, glow, "Tier" + std::to_string(tier), half - 0.56f, t.SeatHeight(tier) - 0.04f,
                   half * 2.0f + t.TierStep, additive);
    }

    // The animated crowd: the front rows of the far stand, seated and facing the ring. Its root
    // stands outside the ring, so the window casts no ring shadow for it.
    const auto skins = Palette("CrowdSkin", t.Skins);
    const auto shirts = Palette("CrowdShirt", t.Shirts);
    const auto pants = Palette("CrowdPants", t.Pants);
    const float front = t.StandHalf(0);
    SceneObject* crowd = world.CreateObject("Crowd");
    // The root stands at the first row and each member's z is relative to it: half - front here
    // plus front there puts a row at its tier's own distance.
    crowd->GetTransform().LocalPosition = {0.0f, 0.0f, front};
    for (int tier = 0; tier < t.AnimatedTiers; ++tier) {
        const float half = t.StandHalf(tier);
        const int seats = static_cast<int>(half * 2.0f / t.SeatSpacing);
        for (int k = 0; k < seats; ++k) {
            const float along =
                -half + (static_cast<float>(k) + 0.5f) * (half * 2.0f / static_cast<float>(seats));
            SceneObject* member =
                world.CreateObject("Citizen" + std::to_string(tier) + "_" + std::to_string(k), crowd);
            member->GetTransform().LocalPosition = {along, t.SeatHeight(tier), half - front};
            member->GetTransform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
            auto* animator = member->AddComponent<Animator>();
            animator->LoadController(kCrowdController);
            // Neighbours play at slightly different speeds so the same animation drifts apart.
            animator->Speed = 0.85f + 0.05f * static_cast<float>((k * 5 + tier * 3) % 7);
            SceneObject* body = world.CreateObject("Body", member);
            auto* mesh = body->AddComponent<Renderer>();
            mesh->Shape = PrimitiveShape::CrowdFigure;
            // Starts with the first entry of each palette, so none may be empty; the citizen below
            // is handed the full palettes.
            mesh->SharedMaterials = {skins[0], shirts[0], pants[0]};
            for (float side : {-1.0f, 1.0f}) {
                SceneObject* arm = world.CreateObject(side < 0 ? "ArmL" : "ArmR", body);
                arm->GetTransform().LocalPosition = {side * 0.25f, 0.76f, 0.0f};
            }
            auto* citizen = member->AddComponent<CitizenController>();
            citizen->anim = animator;
            citizen->CurSkinnedMesh = mesh;
            citizen->DifferentSkins = skins;
            citizen->DifferentShirt = shirts;
            citizen->DifferentPants = pants;
        }
    }
    return colorizer;
}

} // namespace ringside
