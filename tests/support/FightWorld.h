#pragma once

#include "core/GameController.h"
#include "platform/engine/PhysicsWorld.h"
#include "platform/engine/World.h"
#include "platform/services/PlainPreferences.h"
#include "platform/services/Settings.h"
#include "platform/services/SocialNetwork.h"
#include "platform/services/TamperStore.h"
#include "saves/GameServices.h"
#include "scenes/FightSceneTuning.h"

#include <optional>

#include <string>
#include <vector>

namespace ringside::testing {

// A headless world running the real first scene and fight scene, stepped by hand at 1/60 s.
// Log lines are recorded with the frame they were written on. The services (settings, progress
// store, preferences, social network) run on a fresh temporary data folder that is removed
// afterwards, or on `dataFolder` when one is given (then it is kept).
class FightWorld {
public:
    struct Line {
        std::uint64_t Frame;
        double Time;
        std::string Text;
    };

    explicit FightWorld(std::uint64_t seed = 1, std::optional<std::string> dataFolder = std::nullopt);
    ~FightWorld();

    World& GetWorld() { return world_; }
    const std::string& DataFolder() const { return settings_.DataFolder(); }
    TamperStore& Store() { return store_; }
    SocialNetwork& Social() { return social_; }
    PhysicsWorld& Physics() { return physics_; }
    GameController& Controller() { return *GameController::Instance; }
    // What the scenes were built from.
    const FightSceneTuning& Tuning() const { return tuning_; }

    void Step(int frames = 1);
    // Stops every animator from playing its clips (parameters and triggers are still written and
    // stay readable), for tests that drive the animation marks by hand.
    void FreezeAnimations();
    // Steps until the predicate holds or the frame budget runs out; returns whether it held.
    template <typename Predicate> bool StepUntil(Predicate done, int maxFrames = 6000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            Step();
        }
        return done();
    }
    // Presses and releases at the centre of the named object's input surface (next frame delivers it).
    void TapObject(const std::string& name);

    const std::vector<Line>& Lines() const { return lines_; }
    // Frame of the first log line equal to `text` after `fromFrame`, or 0.
    std::uint64_t FrameOf(const std::string& text, std::uint64_t fromFrame = 0) const;
    int Count(const std::string& text) const;
    std::vector<GameState> States() const { return states_; }

private:
    // Declared before the world: the services outlive it.
    std::string ownFolder_; // removed at the end; empty when the caller gave the folder
    Settings settings_;
    TamperStore store_;
    PlainPreferences preferences_;
    SocialNetwork social_;
    GameServices services_;
    std::optional<GameServices::Scope> servicesScope_;
    FightSceneTuning tuning_;
    World world_;
    PhysicsWorld physics_{world_};
    int sink_ = 0;
    int stateToken_ = 0;
    std::vector<Line> lines_;
    std::vector<GameState> states_;
};

} // namespace ringside::testing
