#pragma once

#include "core/GameController.h"
#include "platform/engine/World.h"
#include "scenes/FightSceneTuning.h"

#include <string>
#include <vector>

namespace ringside::testing {

// A headless world running the real first scene and fight scene, stepped by hand at 1/60 s.
// Log lines are recorded with the frame they were written on.
class FightWorld {
public:
    struct Line {
        std::uint64_t Frame;
        double Time;
        std::string Text;
    };

    explicit FightWorld(std::uint64_t seed = 1);
    ~FightWorld();

    World& GetWorld() { return world_; }
    GameController& Controller() { return *GameController::Instance; }

    void Step(int frames = 1);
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
    FightSceneTuning tuning_;
    World world_;
    int sink_ = 0;
    int stateToken_ = 0;
    std::vector<Line> lines_;
    std::vector<GameState> states_;
};

} // namespace ringside::testing
