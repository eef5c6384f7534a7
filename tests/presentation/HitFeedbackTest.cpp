/*
 * Drives a simulated fight frame by frame and checks what the player would see of a blow: the
 * damage number, the particle burst and the camera shake. A test builds a FightWorld, lets it
 * settle for two steps, then raises damage through ProgressionBridge or
 * FighterController::GetDamage and steps again before reading results, because the checks look at
 * stepped state. World points go through the main camera into interface units, so numbers and
 * bodies can be compared. The Instance singletons are read only after a FightWorld is built, and a
 * level change needs CreateCharacters before it is relied on.
 */
#include "core/GameController.h"
#include "fighters/FighterController.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/ParticleDraws.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "presentation/HitNumbers.h"
#include "presentation/WorldCameraAnimController.h"
#include "progression/NumbersDin.h"
#include "progression/ProgressionBridge.h"
#include "saves/PlayerSaves.h"
#include "support/DrawnText.h"
#include "support/FightWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ringside::testing {
namespace {

// The numbers now shown at the bodies: text and the centre of the box the player sees.
struct BodyNumber {
    std::string Text;
    Vector2 Centre;
    float Alpha;
};

// Collects numbers by their holder's name, so a NumbersDin used elsewhere in the interface is not
// counted. The tests rely on this when they assert a size of exactly one.
std::vector<BodyNumber> BodyNumbers(World& world) {
    std::vector<BodyNumber> out;
    for (NumbersDin* n : world.FindComponents<NumbersDin>()) {
        const SceneObject* holder = n->Object().Parent();
        // The null check comes first because an object at the root has no parent whose name could
        // be read.
        if (!holder || holder->Name() != "HitNumber" || !n->Object().IsVisibleInScene()) {
            continue;
        }
        out.push_back({n->Text_->Text, n->Object().GetComponent<RectTransform>()->WorldRect().Center(),
                       CanvasGroup::EffectiveAlpha(n->Object())});
    }
    return out;
}

// Where the player sees the enemy's chest (plus the number's lift), in interface units.
Vector2 SeenAt(World& world, const Transform& body) {
    // EXPECT_TRUE rather than ASSERT_TRUE, because a fatal assertion returns void and cannot be
    // used in a function that returns a value.
    Vector2 screen;
    EXPECT_TRUE(
        Camera::MainOf(world)->WorldToScreenPoint(body.WorldPosition() + HitNumbers::Instance->Lift, screen));
    return Canvas::ScreenToInterface(world, screen);
}

TEST(HitNumbers, DamagePopsAtTheStruckBodyFollowsItAndRisesAway) {
    FightWorld fight;
    World& world = fight.GetWorld();
    fight.Step(2);
    // Held by reference, so later SeenAt calls read where the chest is at that moment and not
    // where it was when the number appeared.
    const Transform& chest = *HitNumbers::Instance->EnemyBody;
    ProgressionBridge::Instance->CreateDamageNumbers(17, false);
    fight.Step(1);
    std::vector<BodyNumber> shown = BodyNumbers(world);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Text, "17");
    const Vector2 at = SeenAt(world, chest);
    EXPECT_NEAR(shown[0].Centre.x, at.x, 1.0f);
    // The vertical tolerance is wide because the number may already have risen during its first
    // step; sideways it must match the body within one unit.
    EXPECT_NEAR(shown[0].Centre.y, at.y, 40.0f) << "just above the body point at first";
    const Rect screen = Canvas::ScreenRect(world);
    EXPECT_TRUE(screen.Contains(shown[0].Centre)) << "on the screen";

    // The body moves: the number goes with it, and keeps rising above it.
    SceneObject& enemy = fight.Controller().EnemyFighter->Object();
    enemy.GetTransform().LocalPosition += Vector3{0.6f, 0.0f, 0.0f};
    fight.Step(20);
    shown = BodyNumbers(world);
    ASSERT_EQ(shown.size(), 1u);
    const Vector2 moved = SeenAt(world, chest);
    // Guards the next check: if the move were not visible on the screen, a number that stayed put
    // would pass as one that follows.
    EXPECT_GT(std::abs(moved.x - at.x), 20.0f) << "the body is seen elsewhere";
    EXPECT_NEAR(shown[0].Centre.x, moved.x, 1.0f);
    EXPECT_GT(shown[0].Centre.y, moved.y + 40.0f) << "rising away from the body";
    EXPECT_GT(shown[0].Alpha, 0.9f) << "fully seen while it rises";

    // Then it fades out before it goes.
    float last = shown[0].Alpha;
    // These are steps 33, 41 and 49 of the number's life, after the 1 and 20 above. Alpha must
    // drop at each stop, so the fade has to be under way by step 33.
    for (int frames : {12, 8, 8}) {
        fight.Step(frames);
        shown = BodyNumbers(world);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_LT(shown[0].Alpha, last) << "fading";
        last = shown[0].Alpha;
    }
    EXPECT_LT(last, 0.5f);

    // This brings the total to 62 steps, just past the 60 that make up a second.
    fight.Step(13);
    EXPECT_TRUE(BodyNumbers(world).empty()) << "gone after its second";
    // The holder gets one step more than the number before the layer has to be empty; a holder
    // left behind would pile up with each blow.
    fight.Step(1);
    EXPECT_EQ(HitNumbers::Instance->Layer->Object().Children().size(), 0u) << "its holder too";

    // The player's own damage pops at the player's body.
    ProgressionBridge::Instance->CreateDamageNumbers(9, true);
    fight.Step(1);
    shown = BodyNumbers(world);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Text, "9");
    EXPECT_NEAR(shown[0].Centre.x, SeenAt(world, *HitNumbers::Instance->PlayerBody).x, 1.0f);
}

// A number whose body is near or past an edge of the screen (the player's, seen from the dodge view;
// a body thrown high) is kept whole on the screen for all of its second, at 9:16 and at 9:19.5.
TEST(HitNumbers, ANumberAtABodyByTheEdgeStaysWholeOnTheScreen) {
    struct Case {
        const char* What;
        bool OnPlayer;
        // Added to the struck fighter's local position before the damage is raised, so the number
        // is already by the edge when it appears.
        Vector3 Move;
    };
    // Two sizes and three cases make six runs, each in a fresh FightWorld, so no moved fighter or
    // leftover number carries over.
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1080, 2340}}) {
        for (const Case c : {Case{"player far left", true, {0.0f, 0.0f, -4.0f}},
                             Case{"enemy far right", false, {0.0f, 0.0f, 4.0f}},
                             Case{"enemy thrown high", false, {0.0f, 2.2f, 0.0f}}}) {
            FightWorld fight;
            World& world = fight.GetWorld();
            world.SetScreenSize(width, height);
            fight.Step(2);
            FighterController* fighter =
                c.OnPlayer ? fight.Controller().PlayerFighter : fight.Controller().EnemyFighter;
            fighter->Object().GetTransform().LocalPosition += c.Move;
            ProgressionBridge::Instance->CreateDamageNumbers(16, c.OnPlayer);
            const Rect screen = Canvas::ScreenRect(world);
            int seen = 0;
            for (int frame = 0; frame < 60; ++frame) {
                fight.Step(1);
                for (NumbersDin* n : world.FindComponents<NumbersDin>()) {
                    // Either of the two labels may be the one showing, so the visible one is
                    // measured. If neither is visible, or the number has faded to zero alpha,
                    // there is nothing drawn to check this frame.
                    const TextLabel& label = n->Text_->Object().IsVisibleInScene() ? *n->Text_ : *n->TextR;
                    if (!label.Object().IsVisibleInScene() ||
                        CanvasGroup::EffectiveAlpha(n->Object()) <= 0.0f) {
                        continue;
                    }
                    ++seen;
                    // Measures the drawn text and not the object's rect, which BodyNumbers uses.
                    // Both are upright rectangles, so having two opposite corners inside the
                    // screen means the whole box is inside.
                    const Rect box = DrawnTextBox(label);
                    EXPECT_TRUE(screen.Contains(box.Min) && screen.Contains(box.Max))
                        << c.What << " at " << width << "x" << height << ", frame " << frame << ": \""
                        << label.Text << "\" drawn from (" << box.Min.x << ", " << box.Min.y << ") to ("
                        << box.Max.x << ", " << box.Max.y << ")";
                }
            }
            // Without this count the test would pass when no number showed at all, since the
            // containment check would never run. One number seen throughout would give 60.
            EXPECT_GT(seen, 40) << c.What << ": the number was not shown";
        }
    }
}

// Where the player sees a world point, in interface units.
Vector2 SeenAt(World& world, Vector3 point) {
    // Unlike the overload that takes a Transform, this adds no lift; the caller adds whichever
    // offset applies.
    Vector2 screen;
    EXPECT_TRUE(Camera::MainOf(world)->WorldToScreenPoint(point, screen));
    return Canvas::ScreenToInterface(world, screen);
}

TEST(HitNumbers, OnTheBonusMachineTheyPopAtTheBagAndDropClearOfItsDisplay) {
    FightWorld fight;
    World& world = fight.GetWorld();
    fight.Step(2);
    // The level is set before CreateCharacters so that the characters are made for it: level 4
    // brings the bonus machine, and level 5 further down brings back an ordinary fight.
    PlayerSaves::Instance->CurrentUserInfo.CompanyLevel = 4;
    fight.Controller().CreateCharacters();
    fight.Step(1);
    SceneObject* bag = world.Find("AutomatBag");
    SceneObject* display = world.Find("AutomatScreen");
    ASSERT_TRUE(bag && display && bag->IsVisibleInScene());
    // The lowest edge of the display, as the player sees it.
    const Vector3 displayBottom = display->GetTransform().WorldPosition() -
                                  Vector3{0.0f, 0.5f * display->GetTransform().LocalScale->y, 0.0f};

    ProgressionBridge::Instance->CreateDamageNumbers(40, false);
    fight.Step(1);
    std::vector<BodyNumber> shown = BodyNumbers(world);
    ASSERT_EQ(shown.size(), 1u);
    // Uses MachineLift in place of Lift, hence the overload that takes a plain point.
    const Vector2 at = SeenAt(world, bag->GetTransform().WorldPosition() + HitNumbers::Instance->MachineLift);
    EXPECT_NEAR(shown[0].Centre.x, at.x, 1.0f) << "at the bag, not at the hidden fighter's chest";
    EXPECT_NEAR(shown[0].Centre.y, at.y, 40.0f);
    const float below = SeenAt(world, displayBottom).y;
    // Checks at steps 1, 11, 21, 31 and 41, then leaves the number at step 51, still on show for
    // the checks below. Interface y grows upward, so the box's top edge must be below the
    // display's lowest edge.
    for (int i = 0; i < 5; ++i) {
        for (NumbersDin* n : world.FindComponents<NumbersDin>()) {
            if (n->Object().Parent()->Name() == "HitNumber") {
                EXPECT_LT(n->Object().GetComponent<RectTransform>()->WorldRect().Max.y, below)
                    << "the number's box stays under the display";
            }
        }
        fight.Step(10);
    }
    shown = BodyNumbers(world);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_LT(shown[0].Centre.y, at.y - 40.0f) << "dropping away";

    // Back on a fight level, the enemy's numbers pop at its chest again.
    fight.Step(10);
    ASSERT_TRUE(BodyNumbers(world).empty());
    PlayerSaves::Instance->CurrentUserInfo.CompanyLevel = 5;
    fight.Controller().CreateCharacters();
    fight.Step(2);
    ProgressionBridge::Instance->CreateDamageNumbers(8, false);
    fight.Step(1);
    shown = BodyNumbers(world);
    ASSERT_EQ(shown.size(), 1u);
    // EnemyBody is read again here because CreateCharacters has run since the last fight.
    EXPECT_NEAR(shown[0].Centre.x, SeenAt(world, *HitNumbers::Instance->EnemyBody).x, 1.0f);
}

// The flash is the one quad as wide as the burst's flash at its bloom; the sparks are the rest.
TEST(HitBursts, AHitDrawsAFlashAndSparksAtTheStruckBodyInItsGradesColourAndNothingAtRest) {
    FightWorld fight;
    World& world = fight.GetWorld();
    fight.Step(2);
    GameController& gc = fight.Controller();
    ParticleDraws draws;
    draws.Collect(world);
    EXPECT_TRUE(draws.Scene().empty()) << "nothing before a blow";
    EXPECT_TRUE(draws.Interface().empty());

    struct Case {
        const char* What;
        int Level;
        bool OnPlayer;
        int Grade; // the player's AttackType
        int Direction;
        // A pointer to member, because the fighters are made anew for each case; it is resolved on
        // the struck fighter once that exists.
        ParticleSystem* FighterController::*Burst;
    };
    // The fourth case keeps grade 2 but expects the plain burst: the player's AttackType must not
    // colour a blow the player receives.
    const Case cases[] = {
        {"plain hit on the enemy, high", 5, false, 0, 0, &FighterController::HitParticles},
        {"good hit on the enemy, low", 5, false, 1, 1, &FighterController::HitParticles_Good_BOT},
        {"perfect hit on the enemy, high", 5, false, 2, 0, &FighterController::HitParticles_Perfect},
        {"the enemy's blow on the player", 5, true, 2, 0, &FighterController::HitParticles},
        {"perfect blow on the bonus machine", 4, false, 2, 0, &FighterController::HitParticles_Perfect},
    };
    for (const Case& c : cases) {
        PlayerSaves::Instance->CurrentUserInfo.CompanyLevel = c.Level;
        gc.CreateCharacters();
        fight.Step(2);
        // Fetched after CreateCharacters, so these refer to the fighters of this case and not the
        // last one's.
        FighterController& struck = c.OnPlayer ? *gc.PlayerFighter : *gc.EnemyFighter;
        const ParticleSystem& burst = *(struck.*c.Burst);
        // Where the player sees the blow land: at the bag when the machine stands in for the enemy.
        const SceneObject* bag = world.Find("AutomatBag");
        const Vector3 body = c.Level == 4 ? bag->GetTransform().WorldPosition()
                                          : burst.Object().GetTransform().WorldPosition();
        // Set before GetDamage, since the grade in force when the blow lands decides which burst
        // is expected.
        gc.PlayerFighter->AttackType = c.Grade;
        struck.GetDamage(c.Direction);
        fight.Step(1);
        draws.Collect(world);
        // One quad for each spark plus the flash: a BurstCount of 12 must give 13. Sparks left
        // from the previous case would break the count.
        ASSERT_EQ(draws.Scene().size(), static_cast<std::size_t>(burst.BurstCount) + 1) << c.What;
        EXPECT_TRUE(draws.Interface().empty()) << c.What;
        int flashes = 0;
        for (const ParticleQuad& q : draws.Scene()) {
            EXPECT_LT((q.Centre - body).Length(), 0.35f) << c.What << ": at the struck body";
            EXPECT_GT(q.Tint.a, 0.5f) << c.What;
            // Size tells the flash from the sparks: with a FlashSize of 0.5, a quad wider than 0.2
            // counts as the flash.
            if (q.Size > 0.4f * burst.FlashSize) {
                ++flashes;
                // The three channels sum to 3 for pure white, so this asks for an average above
                // 0.8.
                EXPECT_GT(q.Tint.r + q.Tint.g + q.Tint.b, 2.4f) << c.What << ": a white-hot flash";
            } else {
                EXPECT_EQ(q.Tint.r, burst.StartColor.r) << c.What << ": sparks in the burst's colour";
                EXPECT_EQ(q.Tint.g, burst.StartColor.g) << c.What;
            }
        }
        EXPECT_EQ(flashes, 1) << c.What;

        // Also clears the scene for the next case, whose quad count starts from nothing.
        fight.Step(60);
        draws.Collect(world);
        EXPECT_TRUE(draws.Scene().empty()) << c.What << ": all gone a second later";
    }
}

// The largest offset and roll of the camera's shake over the next second.
struct Shake {
    float Offset = 0.0f;
    float Roll = 0.0f;
};

// Call right after the blow: it advances the fight by 60 steps itself and keeps the largest values
// met on the way, which need not fall in the same frame.
Shake ShakeOf(FightWorld& fight, SceneObject& shake) {
    Shake most;
    for (int i = 0; i < 60; ++i) {
        fight.Step(1);
        most.Offset = std::max(most.Offset, shake.GetTransform().LocalPosition->Length());
        const float z = shake.GetTransform().LocalEulerAngles().z;
        // Folds an angle given in 0 to 360 into its distance from upright, so a roll of 358
        // degrees counts as 2 and not as a huge turn.
        most.Roll = std::max(most.Roll, std::min(z, 360.0f - z));
    }
    // The exact return to zero also means the next shake is measured from rest.
    EXPECT_EQ(shake.GetTransform().LocalPosition, (Vector3{})) << "settles back";
    return most;
}

TEST(CameraShake, PerfectHitsShakeHarderThanEveryOtherBlow) {
    FightWorld fight;
    fight.Step(2);
    SceneObject& shake = WorldCameraAnimController::Instance->CameraAnim->Object();
    GameController& gc = fight.Controller();
    std::vector<Shake> plain;
    for (int grade : {0, 1}) {
        gc.PlayerFighter->AttackType = grade;
        gc.EnemyFighter->GetDamage(0);
        plain.push_back(ShakeOf(fight, shake));
    }
    gc.PlayerFighter->AttackType = 2;
    // The grade is already 2 here, yet the shake must match the plain ones, because the player is
    // the one struck. The next blow keeps that grade and differs only in its target.
    gc.PlayerFighter->GetDamage(0); // the enemy's blow on the player: every hit's shake only
    plain.push_back(ShakeOf(fight, shake));
    gc.EnemyFighter->GetDamage(0);
    const Shake perfect = ShakeOf(fight, shake);

    for (const Shake& s : plain) {
        EXPECT_GT(s.Offset, 0.01f);
        // The plain shakes must agree almost exactly: grade 0, grade 1 and the blow on the player
        // are compared with the first of them.
        EXPECT_NEAR(s.Offset, plain[0].Offset, 1e-6f);
        EXPECT_GT(perfect.Offset, 2.0f * s.Offset);
    }
    EXPECT_GT(perfect.Roll, 0.5f) << "degrees";
    // Bounded on both sides: more than twice a plain shake, so 0.05 plain needs over 0.1, but
    // under half a unit.
    EXPECT_LT(perfect.Offset, 0.5f) << "still a shake, not a move";
}

} // namespace
} // namespace ringside::testing
