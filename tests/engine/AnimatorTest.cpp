/*
 * Plays an Animator through controllers written as JSON and checks the events it fires, the state
 * it ends in and the pose it leaves on scene objects. Many tests go through Rig, which writes the
 * JSON to a temporary file, loads it and records events. Time then passes either as fixed frames
 * of the world or as one direct Advance of any length. Controllers are shared by path, so code
 * that writes new JSON under a path already used has to call ClearCache before loading it. The
 * last tests leave playback aside and check loading: the error text for broken JSON, and two loads
 * of one path giving one controller.
 */
#include "platform/engine/Animator.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/World.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fmt/format.h>
#include <fstream>
#include <string>
#include <vector>

namespace ringside {
namespace {

// Frame step in seconds. 1/60 has no exact binary form, so sums of it are only close to round
// times: 30 frames give 0.5 within rounding.
constexpr double kFrame = 1.0 / 60.0;

// Writes the text under the given name, replacing what an earlier call with that name left, and
// returns the full path. The stream is a temporary that closes at the end of its statement, so the
// text is on disk before the path is handed to a loader.
std::string WriteTemp(const std::string& name, const std::string& text) {
    // One folder per process: ctest runs the tests of this program side by side.
    const auto dir =
        std::filesystem::temp_directory_path() / ("ringside_animator_test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = (dir / name).string();
    std::ofstream(path) << text;
    return path;
}

// An animator on an object, with a controller written from JSON text, recording the events it fires.
struct Rig {
    // The first three members are initialised in this order and each uses the one before it, so
    // they can't be reordered. The world has to outlive the two pointers into it.
    World world;
    SceneObject* object = world.CreateObject("Root");
    Animator* animator = object->AddComponent<Animator>();
    std::vector<std::string> fired;

    // Loads the JSON and records the listed events; an event left out of the list still occurs but
    // leaves no entry in fired. The handlers capture this, so a Rig has to stay where it was
    // built: a copy's handlers would write to the first one's list.
    explicit Rig(const std::string& json, const std::vector<std::string>& events = {}) {
        // Each Rig writes to the same controller.json, and controllers are shared by path. Without
        // the clear, a second Rig in the same process could get the controller of the first.
        AnimatorController::ClearCache();
        const std::string error = animator->LoadController(WriteTemp("controller.json", json));
        EXPECT_EQ(error, "");
        for (const std::string& name : events) {
            // An entry is the name with its argument, such as AMid(7). An event whose JSON gives
            // no argument arrives with 0, hence AStart(0).
            animator->AddEventHandler(
                name, [this, name](int argument) { fired.push_back(fmt::format("{}({})", name, argument)); },
                nullptr);
        }
    }
    // Passes time through the world, as a running game would, instead of calling the animator
    // directly. Speed, the enabled flag and visibility therefore act as they do in play.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Tick(kFrame);
        }
    }
};

// One non-looping state A (1 s, events at 0, 0.5 and 1) and a looping state B (0.5 s, events at 0
// and 0.25), with A -> B on the trigger Go and B -> A on the trigger Back.
const char* kTwoStates = R"({
  "parameters": {"Go": {"kind": "trigger"}, "Back": {"kind": "trigger"}, "State": {"kind": "integer"},
                 "ChangeState": {"kind": "trigger"}},
  "clips": {
    "A": {"length": 1.0, "events": [{"time": 1.0, "method": "AEnd"}, {"time": 0.5, "method": "AMid", "argument": 7},
                                    {"time": 0.0, "method": "AStart"}]},
    "B": {"length": 0.5, "loop": true, "events": [{"time": 0.0, "method": "BZero"}, {"time": 0.25, "method": "BHalf"}]}
  },
  "states": {"A": {"clip": "A"}, "B": {"clip": "B"}, "C": {"clip": "A"}},
  "defaultState": "A",
  "transitions": [
    {"from": ["A"], "to": "B", "when": ["Go"]},
    {"from": ["B"], "to": "A", "when": ["Back"]},
    {"from": ["any"], "to": "B", "when": ["ChangeState", "State == 1"]},
    {"from": ["any"], "to": "C", "when": ["ChangeState", "State == 2"]}
  ]
})";
// The events of both clips in kTwoStates. State C plays clip A as well, so entering C would record
// the A names again.
const std::vector<std::string> kEvents = {"AStart", "AMid", "AEnd", "BZero", "BHalf"};

// The marks stand in the JSON as 1.0, 0.5, 0.0, yet they have to fire in time order. None may be
// skipped by a long step or repeated once the clip has ended.
TEST(AnimatorEvents, NonLoopingClipFiresEachMarkOnceWhateverTheStep) {
    struct Case {
        const char* Name;
        double Speed;
        int Frames;
    };
    // Each case plays past the 1 s end of A: 180 frames are 3 s, and 6200 frames at speed 0.01 are
    // 103.3 s of real time but 1.033 s of clip time. The last case covers all three marks in one
    // step.
    for (const Case c :
         {Case{"frames", 1.0, 180}, Case{"slow motion 0.01", 0.01, 6200}, Case{"one long frame", 1.0, 1}}) {
        Rig rig(kTwoStates, kEvents);
        rig.animator->Speed = static_cast<float>(c.Speed);
        // A frame count of 1 selects the direct call: one Advance of 5 s, not one frame of 1/60 s.
        if (c.Frames == 1) {
            rig.animator->Advance(5.0);
        } else {
            rig.Frames(c.Frames);
        }
        EXPECT_EQ(rig.fired, (std::vector<std::string>{"AStart(0)", "AMid(7)", "AEnd(0)"})) << c.Name;
    }
}

TEST(AnimatorEvents, MarkFiresOnTheFrameThatReachesIt) {
    Rig rig(kTwoStates, kEvents);
    rig.Frames(29); // 29/60 s: before 0.5
    // The one event so far is AStart, the mark at time 0, which fires on entering the state.
    EXPECT_EQ(rig.fired.size(), 1u);
    rig.Frames(1); // exactly 0.5 (within float rounding of the sum)
    EXPECT_EQ(rig.fired.back(), "AMid(7)");
}

TEST(AnimatorEvents, LoopingClipFiresAgainOnEveryLoopInTimeOrder) {
    Rig rig(kTwoStates, kEvents);
    rig.animator->SetTrigger("Go");
    rig.animator->Advance(0.1); // enters A (AStart), then B at once
    // Drops what reaching B fired, so the list below starts from the restart. It stands before the
    // zero-length advance on purpose: a mark fired by a step of no time would show up as an extra
    // first entry.
    rig.fired.clear();
    rig.animator->Advance(0.0);
    rig.animator->ChangeState(1); // restart B: BZero at entry
    rig.animator->Advance(1.1);   // 0.25, 0.5 (loop), 0.75, 1.0 (loop)
    // The mark at 0 fires on entry and again at each wrap, at 0.5 and 1.0, with BHalf between
    // them. The step ends 0.1 s into the third loop, short of another BHalf.
    EXPECT_EQ(rig.fired,
              (std::vector<std::string>{"BZero(0)", "BHalf(0)", "BZero(0)", "BHalf(0)", "BZero(0)"}));
}

TEST(AnimatorEvents, ClipLeftByATransitionFiresNoMoreMarks) {
    Rig rig(kTwoStates, kEvents);
    rig.animator->Advance(0.4);
    rig.animator->SetTrigger("Go");
    // The trigger is acted on before time moves, so the whole 0.4 s belongs to B. That passes its
    // mark at 0.25 but not the loop at 0.5, which is why BZero appears once.
    rig.animator->Advance(0.4); // A would reach 0.5 and 0.8, but B takes over first
    EXPECT_EQ(rig.fired, (std::vector<std::string>{"AStart(0)", "BZero(0)", "BHalf(0)"}));
    EXPECT_EQ(rig.animator->CurrentStateName(), "B");
}

// An exitTime of 1 with no condition leaves the state at the end of its clip, here after 0.3 s.
// The value is a share of the clip length, not seconds.
TEST(AnimatorEvents, ExitTimeHandsTheRestOfTheStepToTheNextState) {
    Rig rig(R"({
      "parameters": {},
      "clips": {"Short": {"length": 0.3, "events": [{"time": 0.3, "method": "End"}]},
                "Next": {"length": 1.0, "events": [{"time": 0.05, "method": "Early"}, {"time": 0.2, "method": "Late"}]}},
      "states": {"Short": {"clip": "Short"}, "Next": {"clip": "Next"}},
      "defaultState": "Short",
      "transitions": [{"from": ["Short"], "to": "Next", "exitTime": 1}]
    })",
            {"End", "Early", "Late"});
    // 0.3 s finish Short, whose End mark still fires although the state is left at that same
    // moment. The remaining 0.1 s go to Next, which passes Early at 0.05 and stops before Late at
    // 0.2.
    rig.animator->Advance(0.4);
    EXPECT_EQ(rig.fired, (std::vector<std::string>{"End(0)", "Early(0)"}));
    EXPECT_EQ(rig.animator->CurrentStateName(), "Next");
    EXPECT_NEAR(rig.animator->StateTime(), 0.1, 1e-6); // the clip length is a float
}

TEST(AnimatorEvents, SpeedChangedByAHandlerCountsFromTheNextFrame) {
    Rig rig(kTwoStates);
    rig.animator->AddEventHandler(
        "AMid", [&](int) { rig.animator->Speed = 0.0f; }, nullptr);
    // One frame more than the mark needs: frame 31 is the first to run at speed 0 and must add
    // nothing, so the time stays at that of frame 30.
    rig.Frames(31); // the mark falls in frame 30
    const double atStop = rig.animator->StateTime();
    EXPECT_NEAR(atStop, 30 * kFrame, 1e-9); // frame 30 still ran at full speed
    rig.Frames(10);
    // Exact equality is right here, since a step scaled by 0 adds nothing to the sum and so brings
    // no rounding.
    EXPECT_EQ(rig.animator->StateTime(), atStop);
}

TEST(AnimatorParameters, TriggerIsLatchedAndConsumedByItsTransition) {
    Rig rig(kTwoStates, kEvents);
    rig.animator->Advance(0.1);
    rig.animator->SetTrigger("Go");
    // A trigger is a flag, not a counter: setting it twice before an advance still buys one
    // transition, after which it reads as unset.
    rig.animator->SetTrigger("Go");
    rig.animator->Advance(0.1);
    EXPECT_EQ(rig.animator->CurrentStateName(), "B");
    EXPECT_FALSE(rig.animator->IsTriggerSet("Go"));
    // Back is set while A is not playing... it waits, latched, for B -> A; Go set in B stays latched.
    rig.animator->SetTrigger("Back");
    rig.animator->SetTrigger("Go");
    rig.animator->Advance(0.1);
    EXPECT_EQ(rig.animator->CurrentStateName(), "B"); // B -> A, then the latched Go: A -> B
    // The state's name is B before and after this advance, so it can't show by itself that
    // anything happened. The two cleared triggers do: each was used up by its own transition, both
    // inside one Advance.
    EXPECT_FALSE(rig.animator->IsTriggerSet("Back"));
    EXPECT_FALSE(rig.animator->IsTriggerSet("Go"));
}

// ChangeState writes the State number and sets the ChangeState trigger. Two calls before a frame
// leave the number 2 and one set trigger, so the animator goes straight to C when the frame comes.
TEST(AnimatorParameters, LastStateWriteOfTheFrameCounts) {
    Rig rig(kTwoStates, kEvents);
    rig.Frames(1);
    rig.animator->ChangeState(1);
    rig.animator->ChangeState(2);
    rig.Frames(1);
    EXPECT_EQ(rig.animator->CurrentStateName(), "C");
    EXPECT_FALSE(rig.animator->IsTriggerSet("ChangeState"));
}

// With no controller loaded nothing is declared, and one name can hold an integer, a float and a
// bool side by side. A write of one kind leaves the others alone and does not set a trigger, and
// an integer that was not written reads as 0.
TEST(AnimatorParameters, UndeclaredParametersKeepTheirOwnKinds) {
    World world;
    auto* a = world.CreateObject("o")->AddComponent<Animator>();
    a->SetInteger("X", 3);
    a->SetFloat("X", 0.5f);
    a->SetBool("X", true);
    EXPECT_EQ(a->GetInteger("X"), 3);
    EXPECT_EQ(a->GetFloat("X"), 0.5f);
    EXPECT_TRUE(a->GetBool("X"));
    EXPECT_FALSE(a->IsTriggerSet("X"));
    EXPECT_EQ(a->GetInteger("Missing"), 0);
}

// A state left by a condition on each kind of parameter, after frames of standing still in it, and
// a parameter written by an event handler in the middle of an advance.
TEST(AnimatorParameters, EveryWriteReachesTheConditionsOfAStateStandingStill) {
    const char* json = R"({
      "parameters": {"I": {"kind": "integer"}, "B": {"kind": "bool"}, "F": {"kind": "float"},
                     "T": {"kind": "trigger"}, "Back": {"kind": "trigger"}},
      "clips": {"Rest": {"length": 1.0, "loop": true, "events": [{"time": 0.5, "method": "Mid"}]},
                "Other": {"length": 1.0, "loop": true}},
      "states": {"Rest": {"clip": "Rest"}, "ByI": {"clip": "Other"}, "ByB": {"clip": "Other"},
                 "ByF": {"clip": "Other"}, "ByT": {"clip": "Other"}},
      "defaultState": "Rest",
      "transitions": [
        {"from": ["Rest"], "to": "ByI", "when": ["I == 2"]},
        {"from": ["Rest"], "to": "ByB", "when": ["B"]},
        {"from": ["Rest"], "to": "ByF", "when": ["F > 0.5"]},
        {"from": ["Rest"], "to": "ByT", "when": ["T"]},
        {"from": ["ByI"], "to": "Rest", "when": ["I != 2"]},
        {"from": ["ByB"], "to": "Rest", "when": ["!B"]},
        {"from": ["ByF"], "to": "Rest", "when": ["F < 0.5"]},
        {"from": ["ByT"], "to": "Rest", "when": ["Back"]}
      ]
    })";
    // Leave makes the write that should carry the animator from Rest to State, and Return makes
    // the one that should bring it back.
    struct Case {
        const char* State;
        std::function<void(Animator&)> Leave;
        std::function<void(Animator&)> Return;
    };
    // The first three return by writing the same parameter again, with 0.75 and 0.25 on either
    // side of the 0.5 limit. ByT needs a second trigger, because T was already used up on the way
    // out.
    const std::vector<Case> cases = {
        {"ByI", [](Animator& a) { a.SetInteger("I", 2); }, [](Animator& a) { a.SetInteger("I", 1); }},
        {"ByB", [](Animator& a) { a.SetBool("B", true); }, [](Animator& a) { a.SetBool("B", false); }},
        {"ByF", [](Animator& a) { a.SetFloat("F", 0.75f); }, [](Animator& a) { a.SetFloat("F", 0.25f); }},
        {"ByT", [](Animator& a) { a.SetTrigger("T"); }, [](Animator& a) { a.SetTrigger("Back"); }},
    };
    for (const Case& c : cases) {
        Rig rig(json);
        // The idle frames before each write matter: the animator has then settled in a state with
        // nothing to do, and a single write must still be noticed on the very next frame.
        rig.Frames(10);
        c.Leave(*rig.animator);
        rig.Frames(1);
        EXPECT_EQ(rig.animator->CurrentStateName(), c.State);
        rig.Frames(10);
        c.Return(*rig.animator);
        rig.Frames(1);
        EXPECT_EQ(rig.animator->CurrentStateName(), "Rest") << c.State;
        rig.Frames(10);
        // The same write a second time, after a return to Rest. It catches an animator that reacts
        // to a parameter on the first visit to a state and not on later ones.
        c.Leave(*rig.animator);
        rig.Frames(1);
        EXPECT_EQ(rig.animator->CurrentStateName(), c.State) << "left again";
    }

    // Here the write comes from inside an advance, through the Mid handler at 0.5 s. The frame
    // that is running finishes in Rest, and the next one must see I == 2 without a further write.
    Rig rig(json);
    rig.animator->AddEventHandler(
        "Mid", [&](int) { rig.animator->SetInteger("I", 2); }, nullptr);
    rig.Frames(30); // the mark falls in frame 30: the advance goes on in the state it was in
    EXPECT_EQ(rig.animator->CurrentStateName(), "Rest");
    rig.Frames(1);
    EXPECT_EQ(rig.animator->CurrentStateName(), "ByI");

    // Another controller whose first state is left at once, with the parameters already written.
    std::string other = json;
    const std::string leaveByT = R"("to": "ByT", "when": ["T"])";
    // The searched text has to match the JSON above character for character. If it is not found,
    // replace gets npos as its position and throws std::out_of_range, which ends the test.
    other.replace(other.find(leaveByT), leaveByT.size(), R"("to": "ByT", "when": ["!B"])");
    Rig swapped(json);
    swapped.Frames(10);
    // B is false, so !B holds as soon as the new controller is in place, with no write after the
    // load. The old one had already stood still in Rest for ten frames, and nothing learned from
    // its conditions may carry over.
    ASSERT_EQ(swapped.animator->LoadController(WriteTemp("swapped.json", other)), "");
    swapped.Frames(1);
    EXPECT_EQ(swapped.animator->CurrentStateName(), "ByT");
}

TEST(AnimatorActivity, DisabledOrHiddenAnimatorStandsStillAndKeepsItsState) {
    for (bool hide : {false, true}) {
        Rig rig(kTwoStates, kEvents);
        SceneObject* parent = rig.world.CreateObject("Parent");
        // The animator's object goes under a parent so that the second pass can hide an ancestor
        // instead of the object itself.
        rig.object->SetParent(parent);
        rig.Frames(10);
        // Set while the animator still runs but with no frame after it, so the trigger is pending
        // when the animator stops.
        rig.animator->SetTrigger("Go");
        if (hide) {
            parent->SetShown(false);
        } else {
            rig.animator->SetEnabled(false);
        }
        const double before = rig.animator->StateTime();
        rig.Frames(60);
        rig.animator->Advance(1.0); // a direct call is refused too
        EXPECT_EQ(rig.animator->StateTime(), before);
        // The 60 frames and the direct second would have taken Go and fired marks of B if time had
        // passed. AStart comes from the ten frames before the stop.
        EXPECT_EQ(rig.fired, std::vector<std::string>{"AStart(0)"});
        // Undoes both ways of stopping, so the end of the loop serves both passes. The call that
        // does not belong to the current pass sets what already holds.
        parent->SetShown(true);
        rig.animator->SetEnabled(true);
        rig.Frames(1);
        EXPECT_EQ(rig.animator->CurrentStateName(), "B") << "the latched trigger survived";
    }
}

TEST(AnimatorKeyFrames, CurvesDriveTransformsAndInterfaceThenRestOnLeaving) {
    const char* json = R"({
      "parameters": {"Go": {"kind": "trigger"}},
      "clips": {
        "Move": {"length": 1.0, "curves": [
          {"path": "Arm/Hand", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [2, 4, 0]}]},
          {"path": "Arm", "property": "rotation", "keys": [{"time": 0, "euler": [0, 0, 0]}, {"time": 1, "euler": [0, 90, 0]}]},
          {"path": "Arm", "property": "scale", "keys": [{"time": 0, "value": [1, 1, 1], "ease": "InQuad"}, {"time": 1, "value": [3, 3, 3]}]},
          {"path": "", "property": "alpha", "keys": [{"time": 0.5, "value": 0}, {"time": 1, "value": 1}]},
          {"path": "", "property": "tint", "keys": [{"time": 0, "value": [1, 0, 0, 1]}, {"time": 1, "value": [0, 0, 1, 0]}]},
          {"path": "", "property": "textColor", "keys": [{"time": 0, "value": [0, 1, 0]}]},
          {"path": "Missing", "property": "position", "keys": [{"time": 0, "value": [1, 1, 1]}]}
        ]},
        "Empty": {"length": 1.0}
      },
      "states": {"Move": {"clip": "Move"}, "Empty": {"clip": "Empty"}},
      "defaultState": "Move",
      "transitions": [{"from": ["Move"], "to": "Empty", "when": ["Go"]}]
    })";
    // Built by hand because Rig loads its controller in its constructor, before a test could add
    // the children and components that the curves bind to.
    World world;
    SceneObject* root = world.CreateObject("Root");
    auto* group = root->AddComponent<CanvasGroup>();
    auto* image = root->AddComponent<Image>();
    auto* label = root->AddComponent<TextLabel>();
    SceneObject* arm = world.CreateObject("Arm", root);
    // Wrist sits between Arm and Hand, while the curve's path is Arm/Hand. Binding has to find
    // Hand below Arm without the path naming each level.
    SceneObject* hand = world.CreateObject("Hand", world.CreateObject("Wrist", arm));
    // Set before the load, so this is the rest value that has to come back when Move is left. It
    // differs from each key's value and from a default position.
    hand->GetTransform().LocalPosition = {9, 9, 9};
    auto* animator = root->AddComponent<Animator>();
    AnimatorController::ClearCache();
    ASSERT_EQ(animator->LoadController(WriteTemp("keys.json", json)), "");
    // A curve whose object is not found does not fail the load. It is listed as clip name and
    // path, and the other curves still play.
    EXPECT_EQ(animator->UnboundCurves(), std::vector<std::string>{"Move: Missing"});

    // At 0.75 s position is three quarters of the way to (2, 4, 0), so (1.5, 3, 0). Alpha has its
    // first key at 0.5, so it is half way along its segment: (0.75 - 0.5) / 0.5 = 0.5. The easing
    // on the first scale key shapes the segment after it, giving 1 + 2 * 0.5625 = 2.125.
    animator->Advance(0.75);
    const Vector3 p = hand->GetTransform().LocalPosition;
    EXPECT_NEAR(p.x, 1.5f, 1e-5f);
    EXPECT_NEAR(p.y, 3.0f, 1e-5f);
    // Rotation is blended with Nlerp between the quaternions of the keys. Blending the Euler
    // angles to 67.5 degrees would give slightly different numbers.
    const Quaternion expected = Quaternion::Nlerp({}, Quaternion::FromEuler({0, 90, 0}), 0.75f);
    const Quaternion q = arm->GetTransform().LocalRotation;
    EXPECT_NEAR(q.y, expected.y, 1e-5f);
    EXPECT_NEAR(q.w, expected.w, 1e-5f);
    EXPECT_NEAR(arm->GetTransform().LocalScale->x, 1.0f + 2.0f * 0.75f * 0.75f, 1e-5f); // InQuad segment
    EXPECT_NEAR(group->Alpha(), 0.5f, 1e-5f);
    EXPECT_NEAR(image->Tint.r, 0.25f, 1e-5f);
    EXPECT_NEAR(image->Tint.a, 0.25f, 1e-5f);
    // One key holds its value for the whole clip, and a colour given as three numbers gets an
    // alpha of 1.
    EXPECT_EQ(label->TextColor, (Color{0, 1, 0, 1}));

    animator->SetTrigger("Go");
    // Empty has no curves, so what Move drove must return to the values from before it played, not
    // stay at the pose of 0.75 s.
    animator->Advance(0.1);
    EXPECT_EQ(hand->GetTransform().LocalPosition, (Vector3{9, 9, 9})) << "back to the rest value";
    EXPECT_EQ(arm->GetTransform().LocalScale, Vector3::One());
    EXPECT_EQ(group->Alpha(), 1.0f);
}

// A crowd: many animators on one shared controller, at more distinct speeds than a curve keeps
// recent values for, some sharing a speed. Each pose is exactly the one a lone animator playing at
// its speed reaches, from a controller of its own.
TEST(AnimatorKeyFrames, AnimatorsSharingAControllerPoseExactlyAsAloneWhateverTheirSpeeds) {
    const char* json = R"({
      "parameters": {},
      "clips": {"Sway": {"length": 1.3, "loop": true, "curves": [
        {"path": "Body", "property": "rotation", "keys": [{"time": 0, "euler": [0, 0, -5], "ease": "InOutSine"},
          {"time": 0.65, "euler": [10, 0, 5], "ease": "InOutSine"}, {"time": 1.3, "euler": [0, 0, -5]}]},
        {"path": "Body", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0], "ease": "OutBack"},
          {"time": 0.4, "value": [0, 0.2, 0.1], "ease": "InOutSine"}, {"time": 1.3, "value": [0, 0, 0]}]}
      ]}},
      "states": {"Sway": {"clip": "Sway"}},
      "defaultState": "Sway",
      "transitions": []
    })";
    const std::string shared = WriteTemp("crowd.json", json);
    struct Member {
        Animator* Player;
        Transform* Body;
    };
    // Builds a root with an animator and a child named Body, the name the curves look for. The
    // controller is left to the caller, so the crowd can share one and each lone animator can have
    // its own. The pointers returned are valid as long as the world is.
    auto add = [](World& world, float speed) {
        SceneObject* root = world.CreateObject("Member");
        SceneObject* body = world.CreateObject("Body", root);
        auto* animator = root->AddComponent<Animator>();
        animator->Speed = speed;
        return Member{animator, &body->GetTransform()};
    };
    // Cleared once before the loop, not inside it, so the 30 loads of one path share a single
    // controller.
    AnimatorController::ClearCache();
    World crowdWorld;
    std::vector<Member> crowd;
    for (int k = 0; k < 30; ++k) {
        // Twelve speeds from 0.7 to 1.25 in steps of 0.05, repeated: members 3, 15 and 27 all play
        // at 0.85.
        crowd.push_back(add(crowdWorld, 0.7f + 0.05f * static_cast<float>(k % 12)));
        ASSERT_EQ(crowd.back().Player->LoadController(shared), "");
    }
    // 150 frames are 2.5 s, so even the slowest member plays 1.75 s and has wrapped past the 1.3 s
    // loop.
    for (int frame = 0; frame < 150; ++frame) {
        crowdWorld.Tick(kFrame);
    }
    for (int k = 0; k < 12; ++k) {
        AnimatorController::ClearCache(); // a controller, clips and curves of its own
        World alone;
        // Takes the speed from the crowd member instead of working it out again, so both floats
        // are the same bit for bit, as the exact comparison below needs.
        Member solo = add(alone, crowd[static_cast<std::size_t>(k)].Player->Speed);
        ASSERT_EQ(solo.Player->LoadController(WriteTemp(fmt::format("solo{}.json", k), json)), "");
        for (int frame = 0; frame < 150; ++frame) {
            alone.Tick(kFrame);
        }
        for (std::size_t m = static_cast<std::size_t>(k); m < crowd.size(); m += 12) {
            EXPECT_EQ(crowd[m].Body->LocalRotation.Get(), solo.Body->LocalRotation.Get()) << "member " << m;
            EXPECT_EQ(crowd[m].Body->LocalPosition.Get(), solo.Body->LocalPosition.Get()) << "member " << m;
        }
    }
}

// A looping clip played for a long time, in frames or in one long advance, poses exactly as sampling
// the clip at the play time wrapped into one loop.
TEST(AnimatorKeyFrames, LongLoopsPoseAsTheWrappedTime) {
    struct Case {
        double Length;
        float Speed;
        int Frames;
        double Once; // one advance of this many seconds after the frames
    };
    // The frame cases run through dozens of loops, for example 100 s of a 2.4 s clip. The other
    // two cross a huge number of loops in one step: 98765.4321 s of a 0.6 s clip is about 164609
    // loops.
    for (const Case c : {Case{2.4, 1.0f, 6000, 0.0}, Case{0.7, 0.95f, 3000, 0.0}, Case{1.0 / 3.0, 1.1f, 2000, 0.0},
                         Case{0.6, 1.0f, 0, 98765.4321}, Case{2.4, 0.85f, 10, 1e7 + 0.3}}) {
        const std::string json = fmt::format(R"({{
          "parameters": {{}},
          "clips": {{"Sway": {{"length": {}, "loop": true, "curves": [
            {{"path": "", "property": "position", "keys": [{{"time": 0, "value": [0, 0, 0], "ease": "InOutSine"}},
              {{"time": {}, "value": [1, 2, 3]}}, {{"time": {}, "value": [0, 0, 0]}}]}}]}}}},
          "states": {{"Sway": {{"clip": "Sway"}}}},
          "defaultState": "Sway",
          "transitions": []
        }})",
                                             c.Length, c.Length / 3.0, c.Length);
        Rig rig(json);
        rig.animator->Speed = c.Speed;
        rig.Frames(c.Frames);
        if (c.Once > 0.0) {
            rig.animator->Advance(c.Once);
        }
        const AnimationClip& clip = *rig.animator->Controller()->Clips[0];
        // StateTime keeps growing over the loops, so it is wrapped here. The divisor is the loaded
        // clip's own Length, not c.Length: a rounding difference between them would add up over
        // thousands of loops, and the poses are compared exactly.
        const auto expected = AnimationClip::Sample(clip.Curves[0], std::fmod(rig.animator->StateTime(), clip.Length));
        EXPECT_EQ(rig.object->GetTransform().LocalPosition.Get(), (Vector3{expected[0], expected[1], expected[2]}))
            << "length " << c.Length << " at " << rig.animator->StateTime();
    }
}

TEST(AnimatorLoading, BrokenControllersNameTheFileAndTheKey) {
    struct Case {
        const char* Json;
        const char* Key;
    };
    // Valid pieces that the later cases join with one wrong part, so that part is what the error
    // has to name.
    const std::string clip =
        R"("clips": {"C": {"length": 1}}, "states": {"S": {"clip": "C"}}, "defaultState": "S")";
    // N has the range 0 to 1, so choosing a target state by N needs two states, and a list with
    // only S is refused. T is a trigger and can't be used to choose by at all.
    const std::string params =
        R"("parameters": {"N": {"kind": "integer", "range": [0, 1]}, "T": {"kind": "trigger"}})";
    // Each pair is a JSON text and a part of the expected error, mostly the dotted path to the bad
    // key with list positions counted from 0. Key times that go backwards are blamed on the later
    // key, hence keys.1.time.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{", "not valid JSON"},
        {R"({"parameters": {"P": {"kind": "number"}}})", "parameters.P.kind"},
        {R"({"parameters": {"P": {"kind": "integer", "range": [3, 1]}}})", "parameters.P.range"},
        {R"({"parameters": {}, "clips": {"C": {"length": -1}}})", "clips.C.length"},
        {R"({"parameters": {}, "clips": {"C": {"length": 1, "events": [{"time": 2, "method": "M"}]}}})",
         "clips.C.events.0.time"},
        {R"({"parameters": {}, "clips": {"C": {"length": 1, "events": [{"time": 0.5}]}}})",
         "clips.C.events.0.method"},
        {R"({"parameters": {}, "clips": {"C": {"length": 1, "curves": [{"path": "", "property": "colour", "keys": []}]}}})",
         "clips.C.curves.0.property"},
        {R"({"parameters": {}, "clips": {"C": {"length": 1, "curves": [{"property": "alpha", "keys": [{"time": 1, "value": 1}, {"time": 0.5, "value": 0}]}]}}})",
         "clips.C.curves.0.keys.1.time"},
        {R"({"parameters": {}, "clips": {"C": {"length": 1, "curves": [{"property": "rotation", "keys": [{"time": 0}]}]}}})",
         "clips.C.curves.0.keys.0.euler"},
        {R"({"parameters": {}, "clips": {"C": {"length": 1, "curves": [{"property": "position", "keys": [{"time": 0, "value": [1, 2], "ease": "OutQuad"}]}]}}})",
         "clips.C.curves.0.keys.0.value"},
        {R"({"parameters": {}, "clips": {"C": "animators/no_such_clip.json"}})", "clips.C"},
        {R"({"parameters": {}, "clips": {}, "states": {"S": {"clip": "Nope"}}})", "states.S.clip"},
        {"{" + params + "," + clip + R"(, "defaultState": "Nope"})", "defaultState"},
        {"{" + params + "," + clip + R"(, "transitions": [{"from": ["S"], "to": "X", "when": ["T"]}]})",
         "transitions.0.to"},
        {"{" + params + "," + clip + R"(, "transitions": [{"from": ["Q"], "to": "S", "when": ["T"]}]})",
         "transitions.0.from.0"},
        {"{" + params + "," + clip + R"(, "transitions": [{"from": ["S"], "to": "S", "when": ["Q"]}]})",
         "transitions.0.when.0"},
        {"{" + params + "," + clip + R"(, "transitions": [{"from": ["S"], "to": "S", "when": ["N >= 1"]}]})",
         "transitions.0.when.0"},
        {"{" + params + "," + clip +
             R"(, "transitions": [{"from": ["S"], "to": "S", "when": ["N == 1.5"]}]})",
         "transitions.0.when.0"},
        {"{" + params + "," + clip + R"(, "transitions": [{"from": ["S"], "to": "S"}]})",
         "transitions.0.when"},
        {"{" + params + "," + clip +
             R"(, "transitions": [{"from": ["any"], "to": {"by": "N", "states": ["S"]}, "when": ["T"]}]})",
         "transitions.0.to.states"},
        {"{" + params + "," + clip +
             R"(, "transitions": [{"from": ["any"], "to": {"by": "T", "states": ["S"]}, "when": ["T"]}]})",
         "transitions.0.to.by"},
    };
    int index = 0;
    for (const auto& [json, key] : cases) {
        AnimatorController::ClearCache();
        const std::string path = WriteTemp(fmt::format("broken{}.json", index++), json);
        std::shared_ptr<const AnimatorController> controller;
        const std::string error = AnimatorController::Load(path, controller);
        // Load reports failure through the returned text, where an empty string means success. The
        // text must name both file and key, and stay on one line.
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(key), std::string::npos) << "want key " << key << " in: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(AnimatorLoading, ControllersAreSharedByPath) {
    AnimatorController::ClearCache();
    const std::string path = WriteTemp("shared.json", kTwoStates);
    std::shared_ptr<const AnimatorController> a, b;
    ASSERT_EQ(AnimatorController::Load(path, a), "");
    ASSERT_EQ(AnimatorController::Load(path, b), "");
    // Both pointers are alive at the same time, so equal addresses mean one shared object and not
    // a reused piece of memory.
    EXPECT_EQ(a.get(), b.get());
}

} // namespace
} // namespace ringside
