#include "app/AutoplayBot.h"
#include "fighters/FighterAnimEventsCatcher.h"
#include "fighters/FighterController.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "presentation/CameraContoller.h"
#include "support/FightWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace ringside::testing {
namespace {

struct ScreenSize {
    int Width, Height;
};
// 9:16, 9:19.5 and a little taller still.
const ScreenSize kScreens[] = {{540, 960}, {1080, 2340}, {412, 915}};

struct Pose {
    const char* Name;
    Vector3 Position;
};

std::vector<Pose> Poses(const CameraContoller& c) {
    return {{"default", c.DefaultCameraPos},
            {"aiming", c.CharacterCameraPos},
            {"finishing move", c.FinishingMoveCameraPos},
            {"victory", c.PlayerWinPos},
            {"defeat", c.EnemyWinPos},
            {"dodge", c.PlayerDodgePos}};
}

// The pose the camera rig rests at, or null while it glides between poses.
const char* RestingPose(const CameraContoller& c) {
    const Vector3 at = c.CameraAnimParent->LocalPosition;
    for (const Pose& pose : Poses(c)) {
        if ((at - pose.Position).Length() < 1e-4f) {
            return pose.Name;
        }
    }
    return nullptr;
}

// The outermost points of a part's primitive (a unit shape scaled by its transform): its centre
// moved half a unit along each of its own axes.
std::vector<Vector3> Extremes(const Transform& t) {
    const Matrix4& m = t.WorldMatrix();
    std::vector<Vector3> points;
    for (const Vector3 d : {Vector3{0.5f, 0, 0}, Vector3{-0.5f, 0, 0}, Vector3{0, 0.5f, 0},
                            Vector3{0, -0.5f, 0}, Vector3{0, 0, 0.5f}, Vector3{0, 0, -0.5f}}) {
        points.push_back(m.TransformPoint(d));
    }
    return points;
}

bool Shown(FighterController& f) {
    return f.CurrentAnimCatcher->Object().IsVisibleInScene() && f.GetCurrentAlpha() > 0.5f &&
           f.AllSkinnedMeshes.front()->IsEnabled();
}

struct Watch {
    std::set<std::string> PosesSeen;
    // pose and screen -> the first part seen off the screen and how many frames had one
    std::map<std::string, std::pair<std::string, int>> Misses;
};

void Look(World& world, GameController& gc, Watch& watch) {
    const CameraContoller& director = *CameraContoller::Instance;
    const char* pose = RestingPose(director);
    const Camera* camera = Camera::MainOf(world);
    if (!pose || !camera) {
        return;
    }
    watch.PosesSeen.insert(pose);
    const int width = world.ScreenWidth(), height = world.ScreenHeight();
    for (const ScreenSize screen : kScreens) {
        world.SetScreenSize(screen.Width, screen.Height);
        bool missed = false;
        std::string first;
        for (FighterController* fighter : {gc.PlayerFighter, gc.EnemyFighter}) {
            if (!Shown(*fighter)) {
                continue;
            }
            for (const Renderer* part : fighter->AllSkinnedMeshes) {
                if (!part->Object().IsVisibleInScene()) {
                    continue;
                }
                for (const Vector3 point : Extremes(part->Object().GetTransform())) {
                    Vector2 at;
                    const bool in = camera->WorldToScreenPoint(point, at) && at.x >= 0.0f &&
                                    at.x <= static_cast<float>(screen.Width) && at.y >= 0.0f &&
                                    at.y <= static_cast<float>(screen.Height);
                    if (!in && !missed) {
                        missed = true;
                        first = fighter->Object().Name() + " " + part->Object().Name() + " at (" +
                                std::to_string(at.x) + ", " + std::to_string(at.y) + ")";
                    }
                }
            }
        }
        if (missed) {
            auto& miss = watch.Misses[std::string(pose) + " at " + std::to_string(screen.Width) + "x" +
                                      std::to_string(screen.Height)];
            if (miss.second++ == 0) {
                miss.first = first;
            }
        }
    }
    world.SetScreenSize(width, height);
}

// Every body part of every fighter on show lies on the screen whenever the camera rests at one of
// its fight poses, on the narrowest and the tallest phones: the fighters before and after aiming,
// the enemy while aiming and dodging, both through the finishing blow and the knocked-out body's
// flight, and the winner in the victory and defeat views.
TEST(Framing, EveryFighterOnShowIsWhollyOnScreenInEveryPose) {
    struct Run {
        const char* Skill;
        std::uint64_t Seed;
        GameState Until;
    };
    Watch watch;
    for (const Run run : {Run{"perfect", 1, GameState::Victory}, Run{"normal", 2, GameState::Defeat},
                          Run{"random", 2, GameState::Victory}}) {
        FightWorld fight(run.Seed);
        AutoplayBot bot(*BotSkill::Parse(run.Skill), run.Seed);
        World& world = fight.GetWorld();
        GameController& gc = fight.Controller();
        int after = -1;
        while (world.Time() < 240.0 && after != 0) {
            bot.BeforeFrame(world);
            fight.Step();
            Look(world, gc, watch);
            if (after < 0 && gc.CurrentGameState == run.Until) {
                after = 180; // the winner's view and the body coming to rest
            } else if (after > 0) {
                --after;
            }
        }
        EXPECT_EQ(after, 0) << run.Skill << " never reached its end";
    }
    for (const char* pose : {"default", "aiming", "finishing move", "victory", "defeat", "dodge"}) {
        EXPECT_TRUE(watch.PosesSeen.count(pose)) << "the " << pose << " view was never seen";
    }
    for (const auto& [where, miss] : watch.Misses) {
        ADD_FAILURE() << "in the " << where << " view, " << miss.second
                      << " frames with a part off the screen, first " << miss.first;
    }
}

} // namespace
} // namespace ringside::testing
