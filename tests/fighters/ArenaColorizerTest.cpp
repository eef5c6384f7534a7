/*
 * Raises game states through the static GameController event and compares the colours the arena
 * then shows with an entry of its RayColors list. Read takes what is on screen and Of builds what
 * one pair should look like, so a test compares two Shown values. The random stream is shared by
 * test and component: a test seeds it, predicts the draw, seeds it again with the same value and
 * lets the component draw. DrawsSinceSeed then proves how many draws were used, and leaves the
 * stream reseeded.
 */
#include "support/FightWorld.h"

#include "fighters/ArenaColorizer.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"

#include <gtest/gtest.h>

namespace ringside {
namespace {

using testing::FightWorld;

ArenaColorizer& Colorizer(FightWorld& fight) {
    auto found = fight.GetWorld().FindComponents<ArenaColorizer>();
    EXPECT_EQ(found.size(), 1u);
    return *found.front();
}

// What the arena shows: every ray's start colour and the shared tint.
struct Shown {
    std::vector<Color> Rays;
    Color Tint;
    // The comparison is exact, also for the float channels, which works because the expected
    // colours are copied from the list and not computed.
    friend bool operator==(const Shown&, const Shown&) = default;
};

Shown Read(const ArenaColorizer& arena) {
    Shown shown;
    for (const ParticleSystem* rays : arena.RaysParticles) {
        shown.Rays.push_back(rays->StartColor);
    }
    shown.Tint = arena.ArenaAdditiveMat->GetColor("_TintColor");
    return shown;
}

// The ray count is taken from the arena itself, so one ray left with another colour is enough to
// make the comparison fail.
Shown Of(const ArenaColorizer& arena, const ArenaColor& pair) {
    return {std::vector<Color>(arena.RaysParticles.size(), pair.RayColor), pair.AdditiveArenaColor};
}

// Leaves the stream one draw past the seed, so the caller must seed again before the component
// draws.
int DrawAfterSeed(std::uint64_t seed, int count) {
    Random::SetSeed(seed);
    return Random::Range(0, count);
}

// Whether the stream, seeded with `seed` before, has since given exactly `draws` integer draws.
bool DrawsSinceSeed(std::uint64_t seed, int draws) {
    // The probe is taken first, from wherever the stream now stands; the loop then replays the
    // expected draws from the seed. The replay uses another range than the component, so the check
    // relies on an integer draw moving the stream equally for both.
    const int next = Random::Range(0, 1 << 30);
    Random::SetSeed(seed);
    for (int i = 0; i < draws; ++i) {
        Random::Range(0, 2);
    }
    return next == Random::Range(0, 1 << 30);
}

TEST(ArenaColorizer, EveryCalmDrawsAPairForTheRaysAndTheSharedMaterialOtherStatesChangeNothing) {
    FightWorld fight;
    ArenaColorizer& arena = Colorizer(fight);
    // With a single pair the index would be 0 for every seed and a wrong draw would go unnoticed.
    ASSERT_GE(arena.RayColors.size(), 2u);
    ASSERT_FALSE(arena.RaysParticles.empty());
    const int count = static_cast<int>(arena.RayColors.size());

    for (std::uint64_t seed : {3u, 4u, 5u, 6u, 7u, 8u}) {
        const int expected = DrawAfterSeed(seed, count);
        Random::SetSeed(seed);
        GameController::OnGameStateChanged.Raise(GameState::Calm);
        EXPECT_EQ(Read(arena), Of(arena, arena.RayColors[static_cast<std::size_t>(expected)])) << seed;
        EXPECT_TRUE(DrawsSinceSeed(seed, 1)) << seed;
    }

    // These are the colours left by the Calm of seed 8, and they must outlast all seven other
    // states.
    const Shown before = Read(arena);
    for (GameState state :
         {GameState::Countdown, GameState::Aiming, GameState::AimingFinishedDelay, GameState::PlayerAttack,
          GameState::EnemyAttack, GameState::Victory, GameState::Defeat}) {
        Random::SetSeed(11);
        GameController::OnGameStateChanged.Raise(state);
        EXPECT_EQ(Read(arena), before) << static_cast<int>(state);
        EXPECT_TRUE(DrawsSinceSeed(11, 0)) << static_cast<int>(state);
    }
}

TEST(ArenaColorizer, ASinglePairIsSetAgainOnEveryCalmAndTheMaterialIsTheOneTheGlowingSurfacesShare) {
    FightWorld fight;
    ArenaColorizer& arena = Colorizer(fight);
    const ArenaColor only{{0.1f, 0.2f, 0.3f, 1.0f}, {0.4f, 0.5f, 0.6f, 1.0f}};
    arena.RayColors = {only};
    for (int i = 0; i < 2; ++i) {
        // Both colours are wiped before each Calm. Without this the second round would pass even
        // if the component skipped a pair it had already set.
        arena.ArenaAdditiveMat->SetColor("_TintColor", {});
        arena.RaysParticles.front()->StartColor = {};
        GameController::OnGameStateChanged.Raise(GameState::Calm);
        EXPECT_EQ(Read(arena), Of(arena, only));
    }
    // Every glowing surface holds the colourizer's material itself, not a copy.
    int glowing = 0;
    for (Renderer* r : fight.GetWorld().FindComponents<Renderer>()) {
        if (!r->SharedMaterials.empty() && r->SharedMaterials.front()->HasColor("_TintColor")) {
            EXPECT_EQ(r->SharedMaterials.front(), arena.ArenaAdditiveMat) << r->Object().Name();
            ++glowing;
        }
    }
    // Guards the loop above, which would pass without comparing anything if no renderer had a
    // tinted first material.
    EXPECT_GT(glowing, 0);
}

TEST(ArenaColorizer, HearsTheSceneStartsCalmAndAFightSetUpAgainAndStopsListeningWhenDestroyed) {
    FightWorld fight;
    ArenaColorizer& arena = Colorizer(fight);
    const std::size_t listeners = GameController::OnGameStateChanged.ListenerCount();
    // The scene's first Calm already reached it: the scene's own colours are gone unless pair 0
    // (which equals them) was drawn.
    const Shown first = Read(arena);
    bool fromList = false;
    for (const ArenaColor& pair : arena.RayColors) {
        fromList = fromList || first == Of(arena, pair);
    }
    EXPECT_TRUE(fromList);

    // A finished fight set up again by the tap to play: one more Calm, one more draw.
    arena.RayColors = {{{0.0f, 1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 1.0f, 1.0f}}};
    // The end of the fight is set by hand; TapToPlayClick is then what has to bring the new Calm.
    fight.Controller().CurrentGameState = GameState::Victory;
    fight.Controller().TapToPlayClick();
    EXPECT_EQ(Read(arena), Of(arena, arena.RayColors.front()));

    fight.GetWorld().Destroy(&arena.Object());
    // One step is run after Destroy before the listener count and the component search are
    // checked.
    fight.Step();
    EXPECT_EQ(GameController::OnGameStateChanged.ListenerCount(), listeners - 1);
    EXPECT_TRUE(fight.GetWorld().FindComponents<ArenaColorizer>().empty());
    Random::SetSeed(2);
    GameController::OnGameStateChanged.Raise(GameState::Calm); // reaches nothing destroyed, draws nothing
    EXPECT_TRUE(DrawsSinceSeed(2, 0));
}

} // namespace
} // namespace ringside
