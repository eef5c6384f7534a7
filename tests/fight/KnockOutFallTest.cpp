#include "app/AutoplayBot.h"
#include "fighters/FighterAnimEventsCatcher.h"
#include "fighters/FighterController.h"
#include "platform/engine/Camera.h"
#include "platform/engine/PhysicsWorld.h"
#include "platform/engine/RigidBody.h"
#include "scenes/ArenaTuning.h"
#include "support/FightWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace ringside::testing {
namespace {

// The knocked-out enemy of a flawless first round, from the finishing blow until the win window.
struct Fall {
    std::string Blow;           // the finishing blow's log line
    Vector3 HeadAtBlow;         // where the head was when it was hit
    float Farthest = 0.0f;      // the farthest any body part got from the ring's centre, along x or z
    Vector3 HeadAtRest;         // when the win window opens
    float HighestAtRest = 0.0f; // of every body part, then
    float LowestAtRest = 0.0f;
    // Body parts of either fighter outside the portrait screen, seen through the main camera, on the
    // frame of the blow; -1 while no blow was seen.
    int OutOfFrameAtBlow = -1;
    std::string FirstOutOfFrame;
    // Game seconds from the first frame on which the hips lie within 0.3 m of the canvas until no
    // dynamic body is awake any more (-1: never), and how far any body part moved after that.
    double SleptAfterLanding = -1.0;
    float MovedAsleep = 0.0f;
};

Vector3 Where(const RigidBody* body) {
    return body->Object().GetTransform().WorldPosition();
}

Fall Watch(std::uint64_t seed) {
    FightWorld fight(seed);
    AutoplayBot bot(*BotSkill::Parse("perfect"), seed);
    World& world = fight.GetWorld();
    GameController& gc = fight.Controller();
    const FighterAnimEventsCatcher& enemy = *gc.EnemyFighter->CurrentAnimCatcher;
    const FighterAnimEventsCatcher& player = *gc.PlayerFighter->CurrentAnimCatcher;
    Fall fall;
    double landedAt = -1.0;
    std::vector<Vector3> asleepAt;
    const RigidBody* hips = nullptr;
    for (const RigidBody* body : enemy.AllRigidbodies) {
        if (body->Object().Name() == "Hips") {
            hips = body;
        }
    }
    auto watch = [&] {
        if (fall.Blow.empty()) {
            for (const FightWorld::Line& line : fight.Lines()) {
                if (line.Text.rfind("FinishAttack_Head", 0) == 0) {
                    fall.Blow = line.Text;
                    fall.HeadAtBlow = Where(enemy.HeadRigidBody);
                    fall.OutOfFrameAtBlow = 0;
                    const Camera* camera = Camera::MainOf(world);
                    for (const FighterAnimEventsCatcher* fighter : {&player, &enemy}) {
                        for (const RigidBody* body : fighter->AllRigidbodies) {
                            Vector2 at;
                            const bool seen =
                                camera && camera->WorldToScreenPoint(Where(body), at) && at.x >= 0.0f &&
                                at.x <= static_cast<float>(world.ScreenWidth()) && at.y >= 0.0f &&
                                at.y <= static_cast<float>(world.ScreenHeight());
                            if (!seen && fall.OutOfFrameAtBlow++ == 0) {
                                fall.FirstOutOfFrame = body->Object().Name();
                            }
                        }
                    }
                }
            }
            return;
        }
        for (const RigidBody* body : enemy.AllRigidbodies) {
            const Vector3 p = Where(body);
            fall.Farthest = std::max({fall.Farthest, std::abs(p.x), std::abs(p.z)});
        }
        if (landedAt < 0.0 && hips && Where(hips).y < 0.3f) {
            landedAt = world.Time();
        }
        if (landedAt >= 0.0 && fall.SleptAfterLanding < 0.0 && fight.Physics().AwakeBodies() == 0) {
            fall.SleptAfterLanding = world.Time() - landedAt;
            for (const RigidBody* body : enemy.AllRigidbodies) {
                asleepAt.push_back(Where(body));
            }
        }
        for (std::size_t i = 0; i < asleepAt.size(); ++i) {
            fall.MovedAsleep =
                std::max(fall.MovedAsleep, (Where(enemy.AllRigidbodies[i]) - asleepAt[i]).Length());
        }
    };
    while (world.Time() < 60.0 && gc.CurrentGameState != GameState::Victory) {
        bot.BeforeFrame(world);
        fight.Step();
        watch();
    }
    for (int frame = 0; frame < 120; ++frame) { // the win window opens 2 s after the victory
        fight.Step();
        watch();
    }
    fall.HeadAtRest = Where(enemy.HeadRigidBody);
    fall.LowestAtRest = fall.HeadAtRest.y;
    for (const RigidBody* body : enemy.AllRigidbodies) {
        fall.HighestAtRest = std::max(fall.HighestAtRest, Where(body).y);
        fall.LowestAtRest = std::min(fall.LowestAtRest, Where(body).y);
    }
    // The body is watched until 3 s after it landed, so a late settling shows as late, not as never.
    while (landedAt >= 0.0 && world.Time() < landedAt + 3.0) {
        fight.Step();
        watch();
    }
    return fall;
}

// The finishing blow is watched whole: every body part of both fighters lies inside the portrait screen
// through the finishing camera. The finishing push knocks the body back off its feet, and it lands on the
// canvas inside the ropes, where the cameras of the victory show it, comes to rest and lies still (its
// bodies asleep) within 2 s of landing; one case per kind of finishing blow.
TEST(KnockOutFall, TheFinishingBlowIsSeenWholeAndThrowsTheBodyBackOntoTheCanvasInsideTheRopes) {
    ArenaTuning arena;
    ASSERT_EQ(ArenaTuning::Load("scenes/arena.json", arena), "");
    struct Case {
        std::uint64_t Seed;
        const char* Blow;
    };
    for (const Case& c : {Case{1, "FinishAttack_Head: PlayerFighterModel"},
                          Case{3, "FinishAttack_Head_Horizontal: PlayerFighterModel"}}) {
        const Fall fall = Watch(c.Seed);
        ASSERT_EQ(fall.Blow, c.Blow) << "seed " << c.Seed;
        EXPECT_EQ(fall.OutOfFrameAtBlow, 0) << c.Blow << ": out of the frame, first " << fall.FirstOutOfFrame;
        EXPECT_LT(fall.Farthest, arena.RingHalf) << c.Blow << ": thrown out of the ring";
        EXPECT_GT(fall.HeadAtRest.x - fall.HeadAtBlow.x, 0.4f) << c.Blow << ": not knocked back";
        EXPECT_LT(fall.HighestAtRest, 0.6f) << c.Blow << ": still on its feet";
        EXPECT_GT(fall.LowestAtRest, -0.05f) << c.Blow << ": sank into the canvas";
        EXPECT_GE(fall.SleptAfterLanding, 0.0) << c.Blow << ": still awake 3 s after landing";
        EXPECT_LE(fall.SleptAfterLanding, 2.0) << c.Blow << ": asleep only this long after landing";
        EXPECT_EQ(fall.MovedAsleep, 0.0f) << c.Blow << ": moved while asleep";
    }
}

} // namespace
} // namespace ringside::testing
