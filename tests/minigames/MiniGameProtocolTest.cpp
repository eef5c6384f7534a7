/*
 * Tests how MiniGameBase starts, times out, fades and closes, using a subclass that adds nothing,
 * and checks the grading functions at their limits. The fixture builds a small scene, wires its
 * canvas, canvas group and click catcher to the game and collects what OnFinished reports. Tests
 * then call StartAction and Close and move time on in frames of 1/60 s.
 */
#include "minigames/Grading.h"
#include "minigames/MiniGameBase.h"
#include "platform/engine/World.h"

#include <gtest/gtest.h>

namespace ringside {
namespace {

// The protocol alone, on a mini-game with no motion of its own.
class PlainMiniGame : public MiniGameBase {};

// The pointers are null until the scene builder runs inside LoadFirstScene, and they refer to
// objects made in world_, so they are of use only after SetUp.
class MiniGameProtocol : public ::testing::Test {
protected:
    void SetUp() override {
        // Built as a scene: references are wired before the creation hooks run.
        world_.RegisterScene("Overlay", [this](World& w) {
            SceneObject* root = w.CreateObject("overlay");
            canvas_ = root->AddComponent<Canvas>();
            group_ = root->AddComponent<CanvasGroup>();
            catcher_ = w.CreateObject("catcher", root);
            game_ = w.CreateObject("game")->AddComponent<PlainMiniGame>();
            game_->ClickCatcher = catcher_;
            game_->CurrentCanvasGroup = group_;
            game_->CurCanv = canvas_;
        });
        world_.LoadFirstScene("Overlay");
        // Loading alone must leave the overlay closed: nothing to tap, nothing drawn.
        EXPECT_FALSE(catcher_->IsShown());
        EXPECT_FALSE(canvas_->IsEnabled());
        EXPECT_EQ(group_->Alpha(), 0.0f);
        game_->OnFinished.Add([this](MiniGameResults r) { reports_.push_back(r); });
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            world_.Tick(1.0 / 60.0);
        }
    }

    World world_;
    Canvas* canvas_ = nullptr;
    CanvasGroup* group_ = nullptr;
    SceneObject* catcher_ = nullptr;
    PlainMiniGame* game_ = nullptr;
    std::vector<MiniGameResults> reports_;
};

TEST_F(MiniGameProtocol, UntouchedAttemptTimesOutOnceWithNoneAndHidesNothing) {
    game_->StartAction();
    EXPECT_TRUE(catcher_->IsShown());
    EXPECT_TRUE(canvas_->IsEnabled());
    Step(20 * 60 - 1);
    EXPECT_TRUE(reports_.empty());
    Step(1); // 20 s of 1/60 frames end on the 1200th frame
    EXPECT_EQ(reports_, (std::vector<MiniGameResults>{MiniGameResults::None}));
    // Another 30 s is longer than the whole time limit, so a time-out that started over would show
    // up as a second report.
    Step(30 * 60);
    EXPECT_EQ(reports_.size(), 1u);
    EXPECT_TRUE(catcher_->IsShown());
    EXPECT_EQ(group_->Alpha(), 1.0f);
}

TEST_F(MiniGameProtocol, InfiniteTimeNeverTimesOut) {
    game_->InfiniteTime = true;
    game_->StartAction();
    // Two minutes is six times the 20 s after which an ordinary attempt ends.
    Step(120 * 60);
    EXPECT_TRUE(reports_.empty());
}

TEST_F(MiniGameProtocol, CloseDuringTheFadeInJumpsToOpaqueThenFadesOut) {
    game_->StartAction();
    Step(10);
    ASSERT_GT(group_->Alpha(), 0.0f);
    ASSERT_LT(group_->Alpha(), 1.0f);
    game_->Close();
    EXPECT_FALSE(catcher_->IsShown());
    Step(1);
    EXPECT_GT(group_->Alpha(), 0.9f); // the fade-out starts from 1, not from the alpha reached
    // With the step above this makes 30 frames, half a second, by which time the fade-out must be
    // complete.
    Step(29);
    EXPECT_EQ(group_->Alpha(), 0.0f);
    EXPECT_FALSE(canvas_->IsEnabled());
    // Runs past the moment at which the closed attempt would have timed out.
    Step(25 * 60);
    EXPECT_TRUE(reports_.empty()); // the time-out died with the attempt
}

TEST_F(MiniGameProtocol, StartDuringTheFadeOutKeepsTheCanvasAndFadesInFromThere) {
    game_->StartAction();
    Step(40);
    game_->Close();
    Step(10);
    const float reached = group_->Alpha();
    ASSERT_GT(reached, 0.0f);
    ASSERT_LT(reached, 1.0f);
    game_->StartAction();
    Step(1);
    EXPECT_TRUE(canvas_->IsEnabled());
    EXPECT_GE(group_->Alpha(), reached);
    // The interrupted fade-out had about 20 frames left. Running 40 more shows that its end no
    // longer disables the canvas.
    Step(40);
    EXPECT_TRUE(canvas_->IsEnabled());
    EXPECT_EQ(group_->Alpha(), 1.0f);
}

TEST_F(MiniGameProtocol, ReportWithNoListenerIsDropped) {
    game_->OnFinished.Clear();
    game_->SendResult(MiniGameResults::Good);
    game_->HardStop();
    SUCCEED();
}

TEST(Grading, ThresholdAndZoneEnds) {
    struct Case {
        float v;
        MiniGameResults expected;
        const char* label;
    };
    for (const Case& c :
         {Case{0.8f, MiniGameResults::Perfect, "PERFECT"}, Case{0.79f, MiniGameResults::Good, "GOOD"},
          Case{0.4f, MiniGameResults::Good, "GOOD"}, Case{0.39f, MiniGameResults::Normal, "NOT BAD"}}) {
        EXPECT_EQ(GradeByThreshold(c.v, 0.8f, 0.4f), c.expected) << c.v;
        EXPECT_EQ(ThresholdLabel(c.v, 0.8f, 0.4f), c.label) << c.v;
    }
    const Vector2 perfect{0.45f, 0.55f};
    const Vector2 good{0.3f, 0.7f};
    EXPECT_EQ(GradeByZone(0.45f, perfect, good), MiniGameResults::Perfect);
    EXPECT_EQ(GradeByZone(0.55f, perfect, good), MiniGameResults::Perfect);
    EXPECT_EQ(GradeByZone(0.7f, perfect, good), MiniGameResults::Good);
    EXPECT_EQ(GradeByZone(0.3f, perfect, good), MiniGameResults::Good);
    EXPECT_EQ(GradeByZone(0.71f, perfect, good), MiniGameResults::Normal);
}

} // namespace
} // namespace ringside
