#include "scenes/ArenaBuilder.h"

#include "fighters/ArenaColorizer.h"
#include "fighters/CitizenController.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/World.h"
#include "scenes/FightSceneTuning.h"

#include <string>

namespace ringside {
namespace {

// The colours before the first Calm reaches the colourizer, then the pairs it draws from.
constexpr ArenaColor kSceneColors{{0.95f, 0.25f, 0.75f, 1.0f}, {0.2f, 0.75f, 1.0f, 1.0f}};
constexpr ArenaColor kRayColors[] = {
    // No glow of the fighters' own red or blue, so the fighters stand out.
    {{0.95f, 0.25f, 0.75f, 1.0f}, {0.2f, 0.75f, 1.0f, 1.0f}},
    {{1.0f, 0.72f, 0.25f, 1.0f}, {1.0f, 0.35f, 0.6f, 1.0f}},
    {{0.25f, 0.85f, 1.0f, 1.0f}, {0.6f, 0.3f, 1.0f, 1.0f}},
    {{0.35f, 1.0f, 0.5f, 1.0f}, {0.1f, 0.8f, 0.9f, 1.0f}},
    {{1.0f, 0.5f, 0.15f, 1.0f}, {1.0f, 0.25f, 0.65f, 1.0f}},
    {{0.7f, 0.8f, 1.0f, 1.0f}, {0.1f, 0.9f, 0.75f, 1.0f}},
};

// Metres; the ring, posts and stands of the window's built-in arena (ring half-width 3, stand
// tier t at half-width 5 + 1.1 t with its seats at height -0.8 + 0.6 t).
constexpr Vector3 kRaySources[] = {
    {-4.5f, 9.0f, 3.5f}, {4.5f, 9.0f, 3.5f}, {4.5f, 9.0f, -3.5f}, {-4.5f, 9.0f, -3.5f}};
constexpr float kApronHalf = 3.1f;
constexpr int kStandTiers = 5;
constexpr int kCrowdTiers = 3; // animated rows of the far stand (+z), nearest first
constexpr float kSeatSpacing = 0.62f;

float StandHalf(int tier) {
    return 5.0f + 1.1f * static_cast<float>(tier);
}
float StandBase(int tier) {
    return -0.8f + 0.6f * static_cast<float>(tier);
}

std::shared_ptr<Material> Paint(const std::string& name, Color color) {
    auto material = std::make_shared<Material>();
    material->Name = name;
    material->SetColor("_Color", color);
    return material;
}

std::vector<std::shared_ptr<Material>> Palette(const std::string& name, std::initializer_list<Color> colors) {
    std::vector<std::shared_ptr<Material>> out;
    for (Color c : colors) {
        out.push_back(Paint(name + std::to_string(out.size()), c));
    }
    return out;
}

void GlowStrip(World& world, SceneObject* parent, const std::string& name, Vector3 at, Vector3 size,
               const std::shared_ptr<Material>& glow) {
    SceneObject* o = world.CreateObject(name, parent);
    o->GetTransform().LocalPosition = at;
    o->GetTransform().LocalScale = size;
    auto* renderer = o->AddComponent<Renderer>();
    renderer->Shape = PrimitiveShape::Box;
    renderer->SharedMaterials = {glow};
}

// Four strips around a square of half-width `half` at height `y`, `inset` inside its edge.
void GlowSquare(World& world, SceneObject* parent, const std::string& name, float half, float y, float length,
                const std::shared_ptr<Material>& glow) {
    const float thick = 0.035f;
    GlowStrip(world, parent, name + "N", {0, y, half}, {length, 0.05f, thick}, glow);
    GlowStrip(world, parent, name + "S", {0, y, -half}, {length, 0.05f, thick}, glow);
    GlowStrip(world, parent, name + "E", {half, y, 0}, {thick, 0.05f, length}, glow);
    GlowStrip(world, parent, name + "W", {-half, y, 0}, {thick, 0.05f, length}, glow);
}

} // namespace

ArenaColorizer* BuildArena(World& world) {
    SceneObject* arena = world.CreateObject("Arena");
    auto* colorizer = arena->AddComponent<ArenaColorizer>();
    colorizer->RayColors.assign(std::begin(kRayColors), std::end(kRayColors));
    colorizer->ArenaAdditiveMat = std::make_shared<Material>();
    colorizer->ArenaAdditiveMat->Name = "ArenaAdditive";
    colorizer->ArenaAdditiveMat->SetColor("_TintColor", kSceneColors.AdditiveArenaColor);

    // The rays hang from the lighting rig and point down at the ring (the window draws their beams).
    SceneObject* rays = world.CreateObject("LightRays", arena);
    for (std::size_t i = 0; i < std::size(kRaySources); ++i) {
        SceneObject* ray = world.CreateObject("Ray" + std::to_string(i), rays);
        ray->GetTransform().LocalPosition = kRaySources[i];
        auto* particles = ray->AddComponent<ParticleSystem>();
        particles->StartColor = kSceneColors.RayColor;
        colorizer->RaysParticles.push_back(particles);
    }

    // Neon strips on the ring apron and along the front edge of every stand tier.
    SceneObject* glow = world.CreateObject("ArenaGlow", arena);
    const auto& additive = colorizer->ArenaAdditiveMat;
    GlowSquare(world, glow, "Apron", kApronHalf + 0.01f, -0.22f, kApronHalf * 2.0f, additive);
    GlowSquare(world, glow, "ApronLow", kApronHalf + 0.01f, -0.9f, kApronHalf * 2.0f, additive);
    for (int tier = 0; tier < kStandTiers; ++tier) {
        const float half = StandHalf(tier);
        GlowSquare(world, glow, "Tier" + std::to_string(tier), half - 0.56f, StandBase(tier) - 0.04f,
                   half * 2.0f + 1.1f, additive);
    }

    // The animated crowd: the front rows of the far stand, seated and facing the ring. Its root
    // stands outside the ring, so the window casts no ring shadow for it.
    const auto skins = Palette("CrowdSkin", {{0.85f, 0.67f, 0.52f, 1.0f},
                                             {0.62f, 0.45f, 0.32f, 1.0f},
                                             {0.4f, 0.28f, 0.2f, 1.0f},
                                             {0.93f, 0.78f, 0.65f, 1.0f}});
    const auto shirts = Palette("CrowdShirt", {{0.55f, 0.18f, 0.2f, 1.0f},
                                               {0.2f, 0.3f, 0.55f, 1.0f},
                                               {0.25f, 0.45f, 0.3f, 1.0f},
                                               {0.5f, 0.45f, 0.2f, 1.0f},
                                               {0.35f, 0.35f, 0.38f, 1.0f},
                                               {0.45f, 0.25f, 0.5f, 1.0f},
                                               {0.6f, 0.6f, 0.62f, 1.0f}});
    const auto pants = Palette("CrowdPants", {{0.18f, 0.2f, 0.28f, 1.0f},
                                              {0.3f, 0.27f, 0.22f, 1.0f},
                                              {0.12f, 0.12f, 0.14f, 1.0f},
                                              {0.25f, 0.32f, 0.42f, 1.0f}});
    const float front = StandHalf(0);
    SceneObject* crowd = world.CreateObject("Crowd");
    crowd->GetTransform().LocalPosition = {0.0f, 0.0f, front};
    for (int tier = 0; tier < kCrowdTiers; ++tier) {
        const float half = StandHalf(tier);
        const int seats = static_cast<int>(half * 2.0f / kSeatSpacing);
        for (int k = 0; k < seats; ++k) {
            const float along =
                -half + (static_cast<float>(k) + 0.5f) * (half * 2.0f / static_cast<float>(seats));
            SceneObject* member =
                world.CreateObject("Citizen" + std::to_string(tier) + "_" + std::to_string(k), crowd);
            member->GetTransform().LocalPosition = {along, StandBase(tier), half - front};
            member->GetTransform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
            auto* animator = member->AddComponent<Animator>();
            animator->LoadController(kCrowdController);
            // Neighbours play at slightly different speeds so the same animation drifts apart.
            animator->Speed = 0.85f + 0.05f * static_cast<float>((k * 5 + tier * 3) % 7);
            SceneObject* body = world.CreateObject("Body", member);
            auto* mesh = body->AddComponent<Renderer>();
            mesh->Shape = PrimitiveShape::CrowdFigure;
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
