/*
 * Plays the slingshot aiming game with a simulated finger and checks the loading of its tuning
 * numbers. A press, move or release is queued as a screen position and reaches the game on the
 * next world step. The drag bends a three-point curve marked by ten dots, and the release turns
 * the pulse and the first dot's place into a reported grade. The pulse and the aim move on every
 * step, so tests that need exact values write them after the last step and before the release or
 * the check. The tuning tests load the shipped JSON, or an edited copy of it, and read the
 * returned error text.
 */
#include "minigames/ParabolaAimMiniGame.h"
#include "platform/engine/AssetFile.h"
#include "platform/engine/InputSurface.h"
#include "scenes/ParabolaAimTuning.h"
#include "support/AimFight.h"
#include "support/EditedAsset.h"
#include "support/GameRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace ringside::testing {
namespace {

// The slingshot on its own, outside any round. In Calm the tap-to-play prompt lies over the play
// area, so its canvas is switched off for the finger to reach the click catcher.
struct SlingshotAlone {
    // Declared first because Slingshot is looked up in this world while the members are being
    // initialised.
    FightWorld Fight;
    ParabolaAimMiniGame& Slingshot =
        *Fight.GetWorld().Find("ParabolaAimMiniGame")->GetComponent<ParabolaAimMiniGame>();
    std::vector<MiniGameResults> Reports;
    Vector2 PressedAt;

    SlingshotAlone() {
        Fight.Controller().BeforeFightCanvas->SetEnabled(false);
        // The listener only records, so after a grade the game waits until the test calls
        // StartAction itself. It holds a pointer to this fixture, which must therefore not be
        // copied or moved.
        Slingshot.OnFinished.Add([this](MiniGameResults r) { Reports.push_back(r); });
        PressedAt = Slingshot.ClickCatcher->GetComponent<InputSurface>()->ScreenCenter();
    }
    // Pixels for one world unit of the pointer camera.
    float PixelsPerUnit() {
        // The orthographic size is half the view's height in world units: with a size of 5, a
        // screen 1920 pixels high gives 1920 / 10 = 192 pixels per unit.
        return static_cast<float>(Fight.GetWorld().ScreenHeight()) /
               (2.0f * Slingshot.UICamera->OrthographicSize);
    }
    void Press() {
        Fight.GetWorld().GetInput().Queue(PointerAction::Press, PressedAt);
        Fight.Step();
    }
    // Moves the finger by `units` world units from where it was pressed.
    void DragTo(Vector2 units) {
        const float k = PixelsPerUnit();
        // Offsets count from the press point, not from the last move, so two calls in a row do not
        // add up.
        Fight.GetWorld().GetInput().Queue(PointerAction::Move,
                                          {PressedAt.x + units.x * k, PressedAt.y + units.y * k});
        Fight.Step();
    }
    void Release() {
        // The finger lifts at the press point even after a drag, so a test that needs the dragged
        // curve reads its dots before calling this.
        Fight.GetWorld().GetInput().Queue(PointerAction::Release, PressedAt);
        Fight.Step();
    }
    Vector2 Dot(std::size_t i) {
        const Vector3 p = Slingshot.ParabolaPoints[i]->Object().GetTransform().LocalPosition;
        return {p.x, p.y};
    }
};

Vector2 Flat(const Vector3& v) {
    return {v.x, v.y};
}

TEST(ParabolaAimMiniGame, DragBendsTheCurveAwayAndItsTenDotsRunFromNextToTheTipToTheStartPoint) {
    struct Case {
        Vector2 Drag; // world units
        Vector2 Tip, Mid;
    };
    // The tip moves 250 against each unit of drag and stops at 500, after 2 units. The middle
    // point's height is lopsided: from -370, a full drag down adds 570 (to 200) and a full drag up
    // takes off 440 (to -810). Half of a down drag adds 285, hence -85 in the last row.
    const Case cases[] = {
        {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, -370.0f}},       // no drag counts as right and up: means
        {{2.0f, 0.0f}, {-500.0f, 0.0f}, {-500.0f, -370.0f}}, // full right
        {{3.0f, 0.0f}, {-500.0f, 0.0f}, {-500.0f, -370.0f}}, // past full: clamped
        {{-1.0f, 0.0f}, {250.0f, 0.0f}, {250.0f, -370.0f}},  // half left
        {{0.0f, -2.0f}, {0.0f, 500.0f}, {0.0f, 200.0f}},     // full down shoots up
        {{0.0f, 2.0f}, {0.0f, -500.0f}, {0.0f, -810.0f}},    // full up
        {{1.0f, -1.0f}, {-250.0f, 250.0f}, {-250.0f, -85.0f}},
    };
    for (const Case& c : cases) {
        SlingshotAlone alone;
        ParabolaAimMiniGame& s = alone.Slingshot;
        s.StartAction();
        alone.Fight.Step(40);
        alone.Press();
        EXPECT_TRUE(s.ParabolaParent->IsShown());
        alone.DragTo(c.Drag);
        EXPECT_NEAR(s.FinalPointTransform->LocalPosition->x, c.Tip.x, 1e-3f) << c.Drag.x << "," << c.Drag.y;
        EXPECT_NEAR(s.FinalPointTransform->LocalPosition->y, c.Tip.y, 1e-3f) << c.Drag.x << "," << c.Drag.y;
        EXPECT_NEAR(s.MidPointTransform->LocalPosition->x, c.Mid.x, 1e-3f) << c.Drag.x << "," << c.Drag.y;
        EXPECT_NEAR(s.MidPointTransform->LocalPosition->y, c.Mid.y, 1e-3f) << c.Drag.x << "," << c.Drag.y;

        ASSERT_EQ(s.ParabolaPoints.size(), 10u);
        const Vector2 start = Flat(s.StartPointTransform->LocalPosition);
        // The curve is measured from the tip, so 0.1 is the first dot's place and 1 is the start
        // point, where the tenth dot sits.
        const Vector2 first = ParabolaAimMiniGame::CurvePoint(c.Tip, c.Mid, start, 0.1f);
        // Written out by hand so that x does not rest on CurvePoint: the quadratic weights at 0.1
        // are 0.9 x 0.9 = 0.81, 2 x 0.9 x 0.1 = 0.18 and 0.1 x 0.1 = 0.01. For a full right drag
        // that is -495 plus a hundredth of the start's x.
        EXPECT_NEAR(alone.Dot(0).x, 0.81f * c.Tip.x + 0.18f * c.Mid.x + 0.01f * start.x, 1e-2f);
        EXPECT_NEAR(alone.Dot(0).y, first.y, 1e-2f);
        EXPECT_NEAR(s.ParabolaPoints[0]->Object().GetTransform().LocalScale->x, 0.23f, 1e-6f);
        EXPECT_NEAR(alone.Dot(9).x, start.x, 1e-3f);
        EXPECT_NEAR(alone.Dot(9).y, start.y, 1e-3f);
        EXPECT_NEAR(s.ParabolaPoints[9]->Object().GetTransform().LocalScale->x, 0.5f, 1e-6f);
    }
}

TEST(ParabolaAimMiniGame, CatchRadiusGrowsWithThePulseFromOnceToTwiceTheRadius) {
    SlingshotAlone alone;
    ParabolaAimMiniGame& s = alone.Slingshot;
    s.CircleRadius = 0.5f;
    s.StartAction();
    alone.Press();
    const Vector2 dot = alone.Dot(0);
    struct Case {
        float Scale, Distance;
        bool Inside;
    };
    // The limit is radius times scale and the edge counts as inside: 0.5 x 1 catches 0.5 but not
    // 0.51, and 0.5 x 2 catches 1.0 but not 1.01.
    for (const Case& c : {Case{1.0f, 0.5f, true}, Case{1.0f, 0.51f, false}, Case{2.0f, 1.0f, true},
                          Case{2.0f, 1.01f, false}}) {
        // No step may come between these lines and the check, or the game would move and rescale
        // the aim again.
        s.Aim_Parent->SetUniformScale(c.Scale);
        s.Aim_Parent->LocalPosition = {dot.x + c.Distance, dot.y, 0.0f};
        EXPECT_EQ(s.IfWithinCircle(), c.Inside) << c.Scale << " " << c.Distance;
    }
}

TEST(ParabolaAimMiniGame, AimColourBlendsFromNormalToPerfectWithThePulseAndTheUnderImageFollows) {
    SlingshotAlone alone;
    ParabolaAimMiniGame& s = alone.Slingshot;
    s.StartAction();
    bool sawBetween = false;
    for (int i = 0; i < 240; ++i) {
        alone.Fight.Step();
        const float v = s.CurrentAimValue;
        const Color blend = Color::Lerp(s.NormalColor, s.PerfectColor, v);
        // Exact equality holds only if the colour is set from the same frame's pulse value; a tint
        // one frame late would fail here.
        ASSERT_EQ(s.Aim_Image->Tint, blend) << "at " << v;
        ASSERT_EQ(s.AimText->TextColor, blend);
        // The under image takes the blend's red, green and blue but keeps its own fixed alpha of
        // 0.3.
        ASSERT_EQ(s.Aim_Image_under->Tint, (Color{blend.r, blend.g, blend.b, 0.3f}));
        sawBetween = sawBetween || (v > 0.45f && v < 0.75f);
    }
    EXPECT_TRUE(sawBetween); // a Good stretch of the pulse was shown as a blend, not a step
}

TEST(ParabolaAimMiniGame, ReleaseGradesThePulseOnlyWithTheFirstDotInsideTheAim) {
    struct Case {
        float Pulse;
        float Offset; // distance of the aim from the first dot, in catch radii at the aim's scale
        MiniGameResults Expected;
    };
    // Offsets are in radii already scaled by the pulse. At pulse 0.5 the scale is 1.5, so 0.9 puts
    // the aim 1.35 radii away, within the 1.5 allowed. At 0.85 the scale is 1.85, so 1.05 means
    // about 1.94 radii: outside, and a pulse worth a Perfect drops to Normal.
    const Case cases[] = {
        {0.85f, 0.0f, MiniGameResults::Perfect}, {0.5f, 0.9f, MiniGameResults::Good},
        {0.2f, 0.0f, MiniGameResults::Normal},   {0.85f, 1.05f, MiniGameResults::Normal},
        {1.0f, 3.0f, MiniGameResults::Normal},
    };
    for (const Case& c : cases) {
        SlingshotAlone alone;
        ParabolaAimMiniGame& s = alone.Slingshot;
        s.StartAction();
        alone.Fight.Step(30);
        alone.Press();
        alone.DragTo({0.4f, -0.7f});
        // The release is delivered before the next pulse and move, so it sees the values set here.
        const float scale = 1.0f + c.Pulse;
        // Read after the drag, which has just reshaped the curve and moved the first dot.
        const Vector2 dot = alone.Dot(0);
        s.CurrentAimValue = c.Pulse;
        s.Aim_Parent->SetUniformScale(scale);
        s.Aim_Parent->LocalPosition = {dot.x, dot.y + c.Offset * s.CircleRadius * scale, 0.0f};
        alone.Release();
        ASSERT_EQ(alone.Reports.size(), 1u) << c.Pulse << " " << c.Offset;
        EXPECT_EQ(alone.Reports[0], c.Expected) << c.Pulse << " " << c.Offset;
        EXPECT_FALSE(s.ClickCatcher->IsShown());
        EXPECT_FALSE(s.ParabolaParent->IsShown());
        EXPECT_EQ(alone.Fight.Count("StopHold"), 1);
    }
}

TEST(ParabolaAimMiniGame,
     AfterAReleaseNoPressReachesItUntilTheNextAttemptAndAReleaseWithoutAPressDoesNothing) {
    SlingshotAlone alone;
    ParabolaAimMiniGame& s = alone.Slingshot;
    s.StartAction();
    // The attempt is open but nothing is held, so this release must neither end a hold nor report
    // a grade.
    alone.Release();
    EXPECT_EQ(alone.Fight.Count("StopHold"), 0);
    alone.Press();
    alone.Release();
    ASSERT_EQ(alone.Reports.size(), 1u);
    // The first release hid the click catcher, so this second press and release must leave both
    // the StartHold count and the reports at one.
    alone.Press();
    alone.Release();
    EXPECT_EQ(alone.Fight.Count("StartHold"), 1);
    EXPECT_EQ(alone.Reports.size(), 1u);
    // The hidden dots follow the finger until the next attempt; the pulse goes on.
    EXPECT_TRUE(s.WasPressed);
    const float pulse = s.CurrentAimValue;
    alone.Fight.Step(5);
    EXPECT_NE(s.CurrentAimValue, pulse);
    s.StartAction();
    EXPECT_FALSE(s.WasPressed);
    // StartAction cleared the pressed flag, so a release left over from the earlier attempt cannot
    // grade the new one.
    alone.Release();
    EXPECT_EQ(alone.Reports.size(), 1u);
}

TEST(ParabolaAimTuning, ShippedValuesLetTheFirstDotReachTheWholeWanderRectangleWithAThumbSizedFullDrag) {
    ParabolaAimTuning t;
    ASSERT_EQ(ParabolaAimTuning::Load("minigames/slingshot.json", t), "");
    const Vector2 x = t.FirstDotReachX();
    const Vector2 y = t.FirstDotReachY();
    // Each reach is a lowest and highest value for one axis, so two opposite corners within both
    // ranges prove the whole rectangle is reachable.
    for (const Vector2 corner : {t.LeftTopMax, t.RightBotMax}) {
        EXPECT_GE(corner.x, x.x);
        EXPECT_LE(corner.x, x.y);
        EXPECT_GE(corner.y, y.x);
        EXPECT_LE(corner.y, y.y);
    }
    // A full drag (2 units) is a fraction of the screen's height a thumb covers: 10 % to 25 %.
    const float share = 2.0f / (2.0f * t.CameraHalfHeight);
    // The share comes to 1 / CameraHalfHeight, so these limits keep the half height between 4 and
    // 10 units; 5 would give 20 %.
    EXPECT_GE(share, 0.1f);
    EXPECT_LE(share, 0.25f);
}

TEST(ParabolaAimTuning, WanderRectangleOutOfTheFirstDotsReachIsRefusedNamingTheCorner) {
    const std::string path = TempFolder("slingshot") + "/slingshot.json";
    std::ifstream shipped(AssetFile::AssetsFolder() + "/minigames/slingshot.json");
    std::string text((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
    // The 25 is the exact length of the text being replaced. If the shipped file no longer holds
    // that text, find returns npos and replace throws, so the test fails instead of loading an
    // unedited copy. By the curve test's numbers a full down drag lifts the first dot to about
    // 0.81 x 500 + 0.18 x 200 = 441, which covers 400 but not 700.
    text.replace(text.find("\"leftTopMax\": [-380, 400]"), 25, "\"leftTopMax\": [-380, 700]");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Load opens it.
    std::ofstream(path) << text;
    ParabolaAimTuning t;
    const std::string error = ParabolaAimTuning::Load(path, t);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find("leftTopMax"), std::string::npos) << error;
    EXPECT_NE(error.find("the first dot can reach"), std::string::npos) << error;
}

TEST(ParabolaAimTuning, ABrokenOrMissingLayoutValueIsNamedWithItsFileAndKeyAndNothingIsKept) {
    EditedAsset asset("minigames/slingshot.json");
    // One row for each kind of fault: a size of zero, an alpha above 1, a pair with one number,
    // and a renamed key, which must be reported under the name that is now absent.
    const struct {
        std::string From, To, Key;
    } cases[] = {
        {R"("gripSize": [120, 120])", R"("gripSize": [0, 120])", "layout.gripSize"},
        {R"("gripAlpha": 0.35)", R"("gripAlpha": 1.5)", "layout.gripAlpha"},
        {R"("midPoint": [0, -370])", R"("midPoint": [0])", "layout.midPoint"},
        {R"("aimUnderAlpha": 0.3)", R"("aimUnder": 0.3)", "layout.aimUnderAlpha"},
    };
    for (const auto& c : cases) {
        const std::string path = asset.With(c.From, c.To);
        ASSERT_FALSE(path.empty()) << c.From;
        ParabolaAimTuning t;
        // A marker value set before the load, to show afterwards that a refused file wrote nothing
        // into this field.
        t.CatcherTopInset = -1.0f;
        const std::string error = ParabolaAimTuning::Load(path, t);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.Key), std::string::npos) << "want " << c.Key << " in: " << error;
        EXPECT_EQ(t.CatcherTopInset, -1.0f) << "a failed load leaves the caller's values as they were";
    }
}

} // namespace
} // namespace ringside::testing
