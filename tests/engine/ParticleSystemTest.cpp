/*
 * Plays particle bursts in a small world, steps it at 60 frames a second and checks what is alive,
 * where it is and what would be drawn. The first two tests read one system directly, once in the
 * scene and once under a canvas; the last goes through ParticleDraws, which sorts the bursts of a
 * whole world into scene and interface lists. Launches are random, so the tests check bounds
 * derived from speed, gravity and elapsed time instead of exact paths.
 */
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/ParticleDraws.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Random.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace ringside {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// AppendLive adds to the vector it is given, so each call starts from an empty one and returns
// only the particles alive now.
std::vector<ParticleSystem::Live> LiveOf(const ParticleSystem& p) {
    std::vector<ParticleSystem::Live> out;
    p.AppendLive(out);
    return out;
}

// Compares by address only, so it can be asked about a system that is not in the world's list.
bool Showing(const World& world, const ParticleSystem* p) {
    const auto& showing = ParticleSystem::ShowingIn(world);
    return std::find(showing.begin(), showing.end(), p) != showing.end();
}

TEST(ParticleSystem, BurstFliesOutFallsFadesAndEndsWithoutTouchingTheGameRandomStream) {
    World world;
    SceneObject* hit = world.CreateObject("Hit");
    hit->GetTransform().LocalPosition = Vector3{1.0f, 1.5f, 0.0f};
    auto* sparks = hit->AddComponent<ParticleSystem>();
    sparks->StartColor = {1.0f, 0.5f, 0.0f, 1.0f};
    sparks->BurstCount = 40;
    sparks->Lifetime = 0.5f;
    sparks->Speed = {2.0f, 3.0f};
    sparks->Gravity = 8.0f;
    sparks->FlashSize = 0.6f;
    sparks->FlashTime = 0.1f;
    EXPECT_TRUE(LiveOf(*sparks).empty()) << "nothing before it plays";
    EXPECT_FALSE(Showing(world, sparks));

    // Seeding gives the game stream a known state; Play must leave that state unchanged, or a
    // visual effect would alter the random results of the game.
    Random::SetSeed(7);
    const std::uint64_t stream = Random::State();
    sparks->Play();
    EXPECT_EQ(Random::State(), stream) << "bursts draw from their own generator";

    std::vector<ParticleSystem::Live> start = LiveOf(*sparks);
    ASSERT_EQ(start.size(), 40u);
    for (const auto& p : start) {
        EXPECT_EQ(p.Position, (Vector3{1.0f, 1.5f, 0.0f})) << "every particle starts at the hit";
        EXPECT_EQ(p.Tint.a, 1.0f);
    }
    ParticleSystem::Live flash;
    ASSERT_TRUE(sparks->FlashNow(flash));
    EXPECT_EQ(flash.Position, start[0].Position);

    // The burst stays where the hit was, even when its object moves on.
    hit->GetTransform().LocalPosition = Vector3{5.0f, 0.0f, 0.0f};
    // Twelve frames are 0.2 s: past the flash time of 0.1 s but well inside the lifetime of 0.5 s.
    for (int i = 0; i < 12; ++i) {
        world.Tick(kFrame);
    }
    const std::vector<ParticleSystem::Live> later = LiveOf(*sparks);
    ASSERT_FALSE(later.empty());
    float meanY = 0.0f;
    for (const auto& p : later) {
        const float out = (p.Position - Vector3{1.0f, 1.5f, 0.0f}).Length();
        // In 0.2 s the launch carries a particle 0.4 to 0.6 units and gravity pulls it about 0.5 *
        // 8 * 0.04 = 0.16 down. The distance therefore lies between about 0.24, launched slowly
        // straight up, and 0.76, launched fast straight down.
        EXPECT_GT(out, 0.2f) << "flown out";
        EXPECT_LT(out, 1.0f) << "not beyond the fastest launch";
        EXPECT_LT(p.Tint.a, 1.0f) << "fading";
        EXPECT_LT(p.Size, sparks->Size * 1.3f);
        meanY += p.Position.y / static_cast<float>(later.size());
    }
    // Single particles may still be above the start, so the fall is checked on the mean of those
    // alive.
    EXPECT_LT(meanY, 1.5f) << "pulled down";
    EXPECT_FALSE(sparks->FlashNow(flash)) << "the flash is over after its time";
    EXPECT_TRUE(Showing(world, sparks));

    // With the twelve before, that makes 31 frames, or about 0.517 s, one frame more than the
    // lifetime needs.
    for (int i = 0; i < 19; ++i) {
        world.Tick(kFrame);
    }
    EXPECT_TRUE(LiveOf(*sparks).empty()) << "all gone after the lifetime";
    EXPECT_FALSE(Showing(world, sparks));

    // Played again, it starts over at the object's new place; destroyed, it is no longer shown.
    sparks->Play();
    EXPECT_EQ(LiveOf(*sparks).front().Position, (Vector3{5.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(Showing(world, sparks));
    world.Destroy(hit);
    // The list is read only after a tick, once the world has had a frame to carry out the
    // destruction.
    world.Tick(kFrame);
    EXPECT_TRUE(ParticleSystem::ShowingIn(world).empty());
}

TEST(ParticleSystem, BurstUnderACanvasLivesInInterfaceUnitsAtItsRectangle) {
    World world;
    world.SetScreenSize(1080, 1920);
    SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>()->SetStretched();
    SceneObject* button = world.CreateObject("Button", canvas);
    button->AddComponent<RectTransform>()->SetCentered({0.5f, 0.0f}, {100.0f, 300.0f}, {200.0f, 100.0f});
    // The burst's own object has no rectangle: it takes its parent's.
    auto* sparkle = world.CreateObject("Sparkle", button)->AddComponent<ParticleSystem>();
    sparkle->Speed = {300.0f, 600.0f};
    sparkle->Play();
    EXPECT_TRUE(sparkle->InInterface());
    for (const auto& p : LiveOf(*sparkle)) {
        // The rectangle is anchored at half the width and offset by 100, so x is 1080 / 2 + 100 =
        // 640; y is the offset of 300 from the anchor at 0.
        EXPECT_EQ(p.Position, (Vector3{640.0f, 300.0f, 0.0f}));
    }
    world.Tick(kFrame);
    for (const auto& p : LiveOf(*sparkle)) {
        EXPECT_EQ(p.Position.z, 0.0f) << "flat on the interface";
        // The slowest launch covers 300 / 60 = 5 units in one frame, so the bound of 3 leaves room
        // for other forces.
        EXPECT_GT((p.Position - Vector3{640.0f, 300.0f, 0.0f}).Length(), 3.0f);
    }
}

TEST(ParticleDraws, SceneAndInterfaceBurstsAreGatheredApartAndHiddenOrFinishedOnesNotAtAll) {
    World world;
    world.SetScreenSize(1080, 1920);
    SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>()->SetStretched();
    SceneObject* panel = world.CreateObject("Panel", canvas);
    panel->AddComponent<RectTransform>()->SetCentered({0.5f, 0.5f}, {}, {200.0f, 100.0f});
    auto* sparkle = world.CreateObject("Sparkle", panel)->AddComponent<ParticleSystem>();
    // The two bursts have different counts, 5 and 7, so particles that land in the wrong list show
    // up in the sizes.
    sparkle->BurstCount = 5;
    sparkle->Size = 20.0f;
    auto* sparks = world.CreateObject("Sparks")->AddComponent<ParticleSystem>();
    sparks->BurstCount = 7;
    sparks->FlashSize = 0.5f;

    ParticleDraws draws;
    // Nothing has been played yet, so both lists must be empty although the two systems exist.
    draws.Collect(world);
    EXPECT_TRUE(draws.Scene().empty());
    EXPECT_TRUE(draws.Interface().empty());

    sparkle->Play();
    sparks->Play();
    world.Tick(kFrame);
    draws.Collect(world);
    EXPECT_EQ(draws.Scene().size(), 8u) << "seven sparks and the flash";
    EXPECT_EQ(draws.Interface().size(), 5u) << "no flash without a flash size";

    // A burst under a hidden panel is not seen; one whose time is over is gone.
    panel->SetShown(false);
    // Flash time and lifetime keep their defaults here. The flash must be over after 13 frames in
    // all, about 0.22 s, while the sparks still fly; after 43 frames, about 0.72 s, they must be
    // gone too. A default changed beyond those bounds breaks this test.
    for (int i = 0; i < 12; ++i) {
        world.Tick(kFrame);
    }
    draws.Collect(world);
    EXPECT_TRUE(draws.Interface().empty());
    EXPECT_EQ(draws.Scene().size(), 7u) << "the flash is over, the sparks fly on";
    for (int i = 0; i < 30; ++i) {
        world.Tick(kFrame);
    }
    // The same object is collected again, so each call must replace the earlier lists and not add
    // to them.
    draws.Collect(world);
    EXPECT_TRUE(draws.Scene().empty());
}

} // namespace
} // namespace ringside
