/*
 * Tests the hold-and-release circle game from StartAction to the grade sent through OnFinished. An
 * attempt draws three ring sizes and a growth time from the current level's record; a press starts
 * CurrentValue growing from 0 towards 1, and the release grades the size reached. Most tests use
 * CircleAlone, which swaps in a single record and collects the grades. Input is queued and handled
 * during the next Step, so the order of queueing, setting fields and stepping decides what gets
 * graded.
 */
#include "minigames/CircleMiniGame.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputSurface.h"
#include "support/AimFight.h"

#include <gtest/gtest.h>

#include <vector>

namespace ringside::testing {
namespace {

CircleMiniGame& CircleOf(FightWorld& fight) {
    return *fight.GetWorld().Find("CircleMiniGame")->GetComponent<CircleMiniGame>();
}

// Each Vector2 is a range to draw from, x the lower end and y the upper, so equal components such
// as {0.6, 0.6} fix the outcome. The level is Normal, the one a new FightWorld is in, which lets
// StartAction find the record without a level change.
CircleMiniGame_difficulty Record(Vector2 speed, Vector2 inner, Vector2 good, Vector2 outer) {
    CircleMiniGame_difficulty record;
    record.Difficulty = DifficultyLevels::Normal;
    record.SpeedZone = speed;
    record.BadMinVec = inner;
    record.GoodMinVec = good;
    record.PerfectMinVec = outer;
    return record;
}

// The circle on its own, outside any round, with one Normal record. In Calm the tap-to-play prompt
// lies over the play area, so its canvas is switched off for the finger to reach the click catcher.
struct CircleAlone {
    FightWorld Fight;
    // Refers into Fight, so it must be declared after it: members are initialised in declaration
    // order.
    CircleMiniGame& Circle = CircleOf(Fight);
    std::vector<MiniGameResults> Reports;

    // The default leaves nothing to chance: rings at 0.3, 0.6 and 0.8, and two seconds from size 0
    // to full size.
    explicit CircleAlone(CircleMiniGame_difficulty record = Record({2, 2}, {0.3f, 0.3f}, {0.6f, 0.6f},
                                                                   {0.8f, 0.8f})) {
        Fight.Controller().BeforeFightCanvas->SetEnabled(false);
        Circle.AllDificulties = {record};
        // The listener holds this, so the object must stay where it was built. It starts no
        // further attempt, which leaves the finished one's state open to the checks.
        Circle.OnFinished.Add([this](MiniGameResults r) { Reports.push_back(r); });
    }
    // Runs one frame after queueing, so the action has been handled on return. That frame counts
    // towards any time the test measures.
    void Finger(PointerAction action) {
        const Vector2 at = Circle.ClickCatcher->GetComponent<InputSurface>()->ScreenCenter();
        Fight.GetWorld().GetInput().Queue(action, at);
        Fight.Step();
    }
};

// The objects under `root` whose image the canvas painter draws, in the order it draws them (tree
// order, later over earlier).
void CollectDrawn(const SceneObject& o, std::vector<const SceneObject*>& drawn) {
    // Ends the walk for the whole subtree, whereas an object that merely has no visible image is
    // passed over and its children are still visited.
    if (!o.IsShown() || CanvasGroup::EffectiveAlpha(o) <= 0.0f) {
        return;
    }
    if (const auto* image = o.GetComponent<Image>(); image && image->IsEnabled() && image->Tint.a > 0.0f) {
        drawn.push_back(&o);
    }
    for (const SceneObject* child : o.Children()) {
        CollectDrawn(*child, drawn);
    }
}

TEST(CircleMiniGame, WhileHeldTheGrowingShapeIsDrawnOverEveryRingInEachForm) {
    // The three objects carry the same component but have their own scene objects, so the draw
    // order must be checked in each.
    for (const char* name : {"CircleMiniGame", "CircleRiseMiniGame", "CircleWidenMiniGame"}) {
        FightWorld fight;
        fight.Controller().BeforeFightCanvas->SetEnabled(false);
        SceneObject& root = *fight.GetWorld().Find(name);
        CircleMiniGame& circle = *root.GetComponent<CircleMiniGame>();
        circle.StartAction();
        fight.Step(10);
        const Vector2 at = circle.ClickCatcher->GetComponent<InputSurface>()->ScreenCenter();
        // No release follows, so the finger stays down and the drawing is examined in the middle
        // of a hold.
        fight.GetWorld().GetInput().Queue(PointerAction::Press, at);
        fight.Step(40);
        ASSERT_GT(circle.CurrentValue, 0.0f) << name;

        std::vector<const SceneObject*> drawn;
        CollectDrawn(root, drawn);
        // An object that is not drawn gets the index drawn.size(), which is what the ASSERT_LT
        // checks below catch.
        auto place = [&](const Transform* t) {
            return std::find(drawn.begin(), drawn.end(), &t->Owner()) - drawn.begin();
        };
        const auto shape = place(circle.CurrentTransform);
        ASSERT_LT(shape, static_cast<std::ptrdiff_t>(drawn.size())) << name << ": the shape is not drawn";
        for (const Transform* ring : {circle.MinTransform, circle.GoodTransform, circle.PerfectTransform}) {
            const auto at = place(ring);
            ASSERT_LT(at, static_cast<std::ptrdiff_t>(drawn.size())) << name;
            EXPECT_GT(shape, at) << name << ": " << ring->Owner().Name() << " hides the shape";
        }
        EXPECT_LT(circle.CurrentTransform->Owner().GetComponent<Image>()->Tint.a, 1.0f)
            << name << ": the rings must show through the shape";
    }
}

TEST(CircleMiniGame, ReleaseIsGradedByTheBandBetweenTheRingsEachRingBelongingToTheBandInsideIt) {
    struct Case {
        float Size;
        MiniGameResults Expected;
    };
    // With rings at 0.3, 0.6 and 0.8, sizes above 0.3 up to 0.6 are Good and those above 0.6 up to
    // 0.8 are Perfect. The rest is Normal, on the small side as well as the large.
    const Case cases[] = {
        {0.7f, MiniGameResults::Perfect}, {0.8f, MiniGameResults::Perfect}, {0.81f, MiniGameResults::Normal},
        {0.6f, MiniGameResults::Good},    {0.31f, MiniGameResults::Good},   {0.3f, MiniGameResults::Normal},
        {0.0f, MiniGameResults::Normal},  {1.0f, MiniGameResults::Normal},
    };
    for (const Case& c : cases) {
        CircleAlone alone;
        alone.Circle.StartAction();
        EXPECT_EQ(alone.Circle.CurrentValues, (Vector3{0.3f, 0.6f, 0.8f}));
        alone.Fight.Step(10);
        // A release grades only after a press in the same attempt, so the press cannot be left out
        // even though the size is set by hand.
        alone.Finger(PointerAction::Press);
        // The release is delivered before the next growth update, so it grades the size set here.
        alone.Circle.CurrentValue = c.Size;
        alone.Finger(PointerAction::Release);
        ASSERT_EQ(alone.Reports.size(), 1u) << c.Size;
        EXPECT_EQ(alone.Reports[0], c.Expected) << c.Size;
        EXPECT_FALSE(alone.Circle.ClickCatcher->IsShown());
        EXPECT_EQ(alone.Fight.Count("StopHold"), 1);
    }
}

TEST(CircleMiniGame, ShapeGrowsSteadilyWhileHeldStopsAtFullSizeAndAFullReleaseIsNormal) {
    CircleAlone alone;
    CircleMiniGame& circle = alone.Circle;
    circle.StartAction();
    EXPECT_EQ(circle.CurrentTransform->LocalScale, (Vector3{0, 0, 0}));
    alone.Finger(PointerAction::Press);
    EXPECT_EQ(alone.Fight.Count("StartHold"), 1);
    EXPECT_TRUE(circle.WasPressed);
    // A frame adds 1/120 at this speed, so the tolerance of 1/60 covers two frames and the result
    // does not hang on whether the press frame already grew.
    alone.Fight.Step(60);
    // Two seconds from 0 to 1: after one second it is half grown, evenly on both axes.
    EXPECT_NEAR(circle.CurrentValue, 0.5f, 1.0f / 60.0f);
    EXPECT_EQ(circle.CurrentTransform->LocalScale, (Vector3{circle.CurrentValue, circle.CurrentValue, 1.0f}));
    // Three seconds of holding in total, one more than the growth needs; the exact 1 shows that
    // the size stops there.
    alone.Fight.Step(120);
    EXPECT_EQ(circle.CurrentValue, 1.0f);
    EXPECT_TRUE(alone.Reports.empty()) << "a full shape waits for the release";

    alone.Finger(PointerAction::Release);
    ASSERT_EQ(alone.Reports.size(), 1u);
    EXPECT_EQ(alone.Reports[0], MiniGameResults::Normal);
    // The pulse rises to 1.2 and is back at 1 within these 30 frames, so its peak has to be
    // sampled frame by frame; a look at the end would miss it.
    float pulse = 1.0f;
    for (int i = 0; i < 30; ++i) {
        alone.Fight.Step();
        pulse = std::max(pulse, circle.CircleParent->LocalScale->x);
    }
    EXPECT_FLOAT_EQ(pulse, 1.2f);
    EXPECT_FLOAT_EQ(circle.CircleParent->LocalScale->x, 1.0f);
    EXPECT_EQ(circle.CurrentValue, 1.0f) << "the growth stopped at the release";
}

TEST(CircleMiniGame, EveryAttemptDrawsRingsAndSpeedFromTheRecordAndLockedAxesStayAtOne) {
    for (const bool lockX : {false, true}) {
        CircleAlone alone(Record({1, 3}, {0.1f, 0.3f}, {0.4f, 0.6f}, {0.7f, 0.9f}));
        CircleMiniGame& circle = alone.Circle;
        circle.Lock_X_Axis = lockX;
        std::vector<float> speeds;
        for (int i = 0; i < 40; ++i) {
            // Starting again without finishing is allowed: the new attempt replaces the running
            // one and draws afresh.
            circle.StartAction();
            const Vector3 v = circle.CurrentValues;
            ASSERT_GE(v.x, 0.1f);
            ASSERT_LE(v.x, 0.3f);
            ASSERT_GE(v.y, 0.4f);
            ASSERT_LE(v.y, 0.6f);
            ASSERT_GE(v.z, 0.7f);
            ASSERT_LE(v.z, 0.9f);
            ASSERT_GE(circle.CurrentSpeed, 1.0f);
            ASSERT_LE(circle.CurrentSpeed, 3.0f);
            speeds.push_back(circle.CurrentSpeed);
            const float w = lockX ? 1.0f : 0.0f;
            // The rings carry their size in z too, while the growing shape checked after the loop
            // keeps z at 1.
            EXPECT_EQ(circle.MinTransform->LocalScale, (Vector3{lockX ? w : v.x, v.x, v.x}));
            EXPECT_EQ(circle.GoodTransform->LocalScale, (Vector3{lockX ? w : v.y, v.y, v.y}));
            EXPECT_EQ(circle.PerfectTransform->LocalScale, (Vector3{lockX ? w : v.z, v.z, v.z}));
        }
        // A speed drawn once and kept would give a spread of 0; the range from 1 to 3 allows up to
        // 2.
        EXPECT_GT(*std::max_element(speeds.begin(), speeds.end()) -
                      *std::min_element(speeds.begin(), speeds.end()),
                  1.0f);
        alone.Finger(PointerAction::Press);
        alone.Fight.Step(20);
        const Vector3 shape = circle.CurrentTransform->LocalScale;
        EXPECT_GT(circle.CurrentValue, 0.0f);
        EXPECT_EQ(shape, (Vector3{lockX ? 1.0f : circle.CurrentValue, circle.CurrentValue, 1.0f}));
    }
}

TEST(CircleMiniGame, WithoutAPressTheAttemptTimesOutAndAReleaseWithoutAPressDoesNothing) {
    CircleAlone alone;
    CircleMiniGame& circle = alone.Circle;
    circle.StartAction();
    // The attempt goes on after this stray release, as the timeout report below shows.
    alone.Finger(PointerAction::Release);
    EXPECT_EQ(alone.Fight.Count("StopHold"), 0);
    alone.Fight.Step(60 * 20);
    ASSERT_EQ(alone.Reports.size(), 1u);
    EXPECT_EQ(alone.Reports[0], MiniGameResults::None);
    // A timeout leaves the catcher shown, unlike a graded release, which hides it.
    EXPECT_TRUE(circle.ClickCatcher->IsShown());
    EXPECT_EQ(circle.CurrentTransform->LocalScale, (Vector3{0, 0, 0}));

    // A hold that outlasts the attempt is timed out as well; the full shape stays on screen.
    circle.StartAction();
    alone.Finger(PointerAction::Press);
    alone.Fight.Step(60 * 21);
    ASSERT_EQ(alone.Reports.size(), 2u);
    EXPECT_EQ(alone.Reports[1], MiniGameResults::None);
    EXPECT_EQ(circle.CurrentValue, 1.0f);
}

TEST(CircleMiniGame, NewAttemptOrCloseDuringAHoldStopsTheGrowthAndTheReleaseCountsForNothing) {
    for (const bool close : {false, true}) {
        CircleAlone alone;
        CircleMiniGame& circle = alone.Circle;
        circle.StartAction();
        alone.Finger(PointerAction::Press);
        alone.Fight.Step(30);
        if (close) {
            circle.Close();
            // Read after Close, so any growth still running would move the value away from it in
            // the next ten frames.
            const float frozen = circle.CurrentValue;
            alone.Fight.Step(10);
            EXPECT_EQ(circle.CurrentValue, frozen);
            EXPECT_FALSE(circle.ClickCatcher->IsShown());
        } else {
            circle.StartAction();
            EXPECT_FALSE(circle.WasPressed);
            EXPECT_EQ(circle.CurrentTransform->LocalScale, (Vector3{0, 0, 0}));
            alone.Fight.Step(10);
            EXPECT_EQ(circle.CurrentTransform->LocalScale, (Vector3{0, 0, 0})) << "the old growth is dead";
        }
        // The finger went down in the attempt that was replaced or closed, so lifting it must
        // grade nothing. The further 60 frames give a late report time to appear.
        alone.Finger(PointerAction::Release);
        alone.Fight.Step(60);
        EXPECT_TRUE(alone.Reports.empty()) << close;
    }
}

TEST(CircleMiniGame, PressAndReleaseInOneFrameOfANewAttemptGradeSizeZeroNotTheLastAttemptsSize) {
    CircleAlone alone;
    CircleMiniGame& circle = alone.Circle;
    circle.StartAction();
    alone.Finger(PointerAction::Press);
    alone.Fight.Step(54); // 0.9 s of a 2 s growth: size 0.45, between the inner and the good ring
    alone.Finger(PointerAction::Release);
    ASSERT_EQ(alone.Reports, std::vector<MiniGameResults>{MiniGameResults::Good});

    circle.StartAction();
    const Vector2 at = circle.ClickCatcher->GetComponent<InputSurface>()->ScreenCenter();
    // Both actions are queued before a single Step, so the release is handled before growth can
    // write a size. A leftover 0.45 would be graded Good, while the fresh 0 lies inside the inner
    // ring at 0.3 and is Normal.
    alone.Fight.GetWorld().GetInput().Queue(PointerAction::Press, at);
    alone.Fight.GetWorld().GetInput().Queue(PointerAction::Release, at);
    alone.Fight.Step();
    ASSERT_EQ(alone.Reports.size(), 2u);
    EXPECT_EQ(alone.Reports[1], MiniGameResults::Normal);
    EXPECT_EQ(circle.CurrentValue, 0.0f);
}

TEST(CircleMiniGame, AttemptWithoutARecordForTheLevelIsRefusedWithAnError) {
    CircleAlone alone;
    // The fixture holds a Normal record only, so the lookup for Hard finds nothing.
    alone.Fight.Controller().ChangeDifficultyLevel(static_cast<int>(DifficultyLevels::Hard));
    alone.Circle.StartAction();
    EXPECT_EQ(alone.Fight.Count("CircleMiniGame: no difficulty record for level Hard; attempt refused"), 1);
    // A refused attempt must leave no trace: no StartAction line in the log, and neither catcher
    // nor canvas switched on.
    EXPECT_EQ(alone.Fight.Count("StartAction"), 0);
    EXPECT_FALSE(alone.Circle.ClickCatcher->IsShown());
    EXPECT_FALSE(alone.Circle.CurCanv->IsEnabled());
}

TEST(CircleMiniGame, EveryAttemptReadsTheShippedRecordOfTheCurrentLevel) {
    FightWorld fight;
    CircleMiniGame& circle = CircleOf(fight);
    ASSERT_EQ(circle.AllDificulties.size(), 6u);
    for (const CircleMiniGame_difficulty& record : circle.AllDificulties) {
        // The level is taken from the record itself and not from its position, so the check does
        // not depend on the order of the records.
        fight.Controller().ChangeDifficultyLevel(static_cast<int>(record.Difficulty));
        circle.StartAction();
        EXPECT_GE(circle.CurrentSpeed, record.SpeedZone.x);
        EXPECT_LE(circle.CurrentSpeed, record.SpeedZone.y);
        EXPECT_GE(circle.CurrentValues.z, record.PerfectMinVec.x);
        EXPECT_LE(circle.CurrentValues.z, record.PerfectMinVec.y);
    }
}

} // namespace
} // namespace ringside::testing
