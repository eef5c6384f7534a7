/*
 * Drives the scripted and the local video services through a World that is ticked by hand, a
 * sixtieth of a second at a time, and checks what reaches a listener and when. A recording
 * component is registered with the service before it is initialized and stamps each callback with
 * the clock's frame, so the tests compare order and timing as plain strings. Nothing arrives
 * unless the world is ticked, which is why a show is followed by ticks before its result is read.
 * The last two tests also queue pointer presses, to check what the local video covers and where
 * its skip control can be pressed.
 */
#include "platform/engine/Canvas.h"
#include "platform/engine/InputSurface.h"
#include "platform/engine/Random.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/World.h"
#include "platform/services/Device.h"
#include "platform/services/RewardedVideosLocal.h"
#include "platform/services/RewardedVideosScripted.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ringside::testing {
namespace {

// A listening component that writes down every callback with the frame it came on.
class Recorder : public Component, public RewardedVideoListener {
public:
    // Entries read "frame: text", for example "2: started video", so comparing the whole vector
    // checks content, order and frame at once.
    std::vector<std::string> Calls;

    void OnVideoReady(const std::string& p) override { Note("ready " + p); }
    void OnVideoStarted(const std::string& p) override { Note("started " + p); }
    void OnVideoError(const std::string& m) override { Note("error " + m); }
    // The result name goes last, after a space; the seeded-outcomes test cuts it off from there.
    void OnVideoFinished(const std::string& p, ShowResult r) override {
        Note("finished " + p + " " + std::string(ToName(r)));
    }

private:
    void Note(const std::string& text) {
        Calls.push_back(std::to_string(GetWorld().Clock().Frame) + ": " + text);
    }
};

// The recorder is both a component and a listener, so one pointer serves for both arguments. It is
// added before Initialize so that the ready or error callbacks that call leads to are recorded.
// The world's object holds the recorder, so the returned pointer must not be used once that object
// is destroyed.
Recorder* Listen(World& world, RewardedVideos& ads, const std::string& gameId = "1234567") {
    auto* recorder = world.CreateObject("Recorder")->AddComponent<Recorder>();
    ads.AddListener(recorder, recorder);
    ads.Initialize(world, gameId);
    return recorder;
}

TEST(RewardedVideos, ScriptedCallbacksComeInALaterFrameInOrderAndNeverInsideTheCall) {
    World world;
    ScriptedRewardedVideos ads;
    // Only one outcome is queued for two shows: the first takes Skipped and the second falls back
    // to Finished.
    ads.Outcomes = {ShowResult::Skipped};
    Recorder* r = Listen(world, ads);
    EXPECT_TRUE(r->Calls.empty());
    world.Tick(1.0 / 60.0);
    EXPECT_EQ(r->Calls, (std::vector<std::string>{"1: ready rewardedVideo", "1: ready video"}));
    ads.Show("rewardedVideo");
    ads.Show("video");
    // Still just the two ready entries: neither Show has called back from inside itself.
    EXPECT_EQ(r->Calls.size(), 2u);
    world.Tick(1.0 / 60.0);
    EXPECT_EQ(r->Calls,
              (std::vector<std::string>{"1: ready rewardedVideo", "1: ready video",
                                        "2: started rewardedVideo", "2: finished rewardedVideo Skipped",
                                        "2: started video", "2: finished video Finished"}));
}

// Drawn outcomes: the same seed gives the same run of outcomes, every outcome turns up, a queued
// outcome still comes first, and the game's own random source is left alone.
TEST(RewardedVideos, DrawnOutcomesFollowTheSeedAlone) {
    // Each run builds its own world and service, so two runs can differ only through the seed.
    const auto outcomes = [](std::uint64_t seed) {
        World world;
        ScriptedRewardedVideos ads;
        ads.Outcomes = {ShowResult::Skipped};
        ads.DrawOutcomes(seed);
        Recorder* r = Listen(world, ads);
        world.Tick(1.0 / 60.0);
        // Seeding here and again after the shows makes the two values comparable. They are equal
        // only if the service drew nothing from Random in between.
        Random::SetSeed(99);
        for (int i = 0; i < 30; ++i) {
            ads.Show("rewardedVideo");
        }
        world.Tick(1.0 / 60.0);
        const float next = Random::Value();
        Random::SetSeed(99);
        EXPECT_EQ(next, Random::Value());
        std::vector<std::string> finished;
        for (const std::string& call : r->Calls) {
            if (call.find("finished") != std::string::npos) {
                // Keeps the word after the last space: "2: finished rewardedVideo Skipped" gives
                // "Skipped".
                finished.push_back(call.substr(call.rfind(' ') + 1));
            }
        }
        return finished;
    };
    const auto first = outcomes(4);
    ASSERT_EQ(first.size(), 30u);
    EXPECT_EQ(first[0], "Skipped");
    for (const char* outcome : {"Finished", "Skipped", "Failed"}) {
        // Counting starts at the second entry because the first is the queued Skipped, leaving 29
        // drawn outcomes.
        EXPECT_GE(std::count(first.begin() + 1, first.end(), outcome), 3) << outcome;
    }
    EXPECT_EQ(outcomes(4), first);
    EXPECT_NE(outcomes(5), first);
}

TEST(RewardedVideos, NotReadyShowFailsAndADestroyedListenerIsNotCalled) {
    World world;
    ScriptedRewardedVideos ads(false);
    Recorder* r = Listen(world, ads);
    ads.Show("rewardedVideo");
    world.Tick(1.0 / 60.0);
    EXPECT_EQ(r->Calls, (std::vector<std::string>{"1: error Show(rewardedVideo): no video is ready",
                                                  "1: finished rewardedVideo Failed"}));
    // A show that was refused is not listed as shown, though its listener still gets an error and
    // a Failed finish.
    EXPECT_TRUE(ads.Shown().empty());

    ads.SetReady(true);
    // From the end of the next tick r points to a destroyed component, so its calls are not read
    // again.
    world.Destroy(&r->Object()); // gone at the end of this frame, before the ready call arrives
    world.Tick(1.0 / 60.0);
    world.Tick(1.0 / 60.0);
    ads.Show("video");
    world.Tick(1.0 / 60.0); // nothing reaches the dead listener
}

// A listener that shows another video from inside a callback: the new callbacks wait for the next
// frame, and the ones still on their way keep their own placement and result.
TEST(RewardedVideos, AShowFromInsideACallbackComesNextFrameAndLeavesPendingCallbacksIntact) {
    struct ShowsAgain : Recorder {
        RewardedVideos* Ads = nullptr;
        void OnVideoFinished(const std::string& p, ShowResult r) override {
            Recorder::OnVideoFinished(p, r);
            // Reacting to this placement alone ends the chain: the finish of "video" starts no
            // further show.
            if (p == "rewardedVideo") {
                Ads->Show("video");
            }
        }
    };
    World world;
    ScriptedRewardedVideos ads;
    ads.Outcomes = {ShowResult::Skipped, ShowResult::Failed};
    auto* first = world.CreateObject("First")->AddComponent<ShowsAgain>();
    first->Ads = &ads;
    ads.AddListener(first, first);
    // This recorder joins after the one that shows again, so the nested Show can come while this
    // one still waits for the first video's finish. Equal logs prove that its placement and result
    // were not overwritten.
    Recorder* second = Listen(world, ads);
    world.Tick(1.0 / 60.0);
    ads.Show("rewardedVideo");
    world.Tick(1.0 / 60.0);
    world.Tick(1.0 / 60.0);
    const std::vector<std::string> expected{"1: ready rewardedVideo",   "1: ready video",
                                            "2: started rewardedVideo", "2: finished rewardedVideo Skipped",
                                            "3: started video",         "3: finished video Failed"};
    EXPECT_EQ(first->Calls, expected);
    EXPECT_EQ(second->Calls, expected);
}

TEST(RewardedVideos, CallbacksOfAServiceGoneBeforeTheyArriveAreDropped) {
    World world;
    Recorder* r = nullptr;
    {
        // The inner scope destroys the service with its ready, started and finished callbacks
        // still pending, while the world and the recorder live on to be ticked.
        ScriptedRewardedVideos ads;
        r = Listen(world, ads);
        ads.Show("rewardedVideo");
    }
    world.Tick(1.0 / 60.0);
    world.Tick(1.0 / 60.0);
    EXPECT_TRUE(r->Calls.empty());
}

TEST(RewardedVideos, MalformedGameIdIsReportedWithoutTheValueAndNothingLoads) {
    // 123456 is one digit short, 12345678 one too long, and 12a4567 has the right length but holds
    // a letter.
    for (const char* id : {"", "123456", "12345678", "12a4567"}) {
        SCOPED_TRACE(id);
        World world;
        ScriptedRewardedVideos ads;
        Recorder* r = Listen(world, ads, id);
        world.Tick(1.0 / 60.0);
        ASSERT_EQ(r->Calls.size(), 1u);
        EXPECT_EQ(r->Calls[0],
                  "1: error Initialize: the game identifier is not 7 decimal digits; no video will load");
    }
}

// The local countdown video: loads, shows over everything, swallows every press, can be skipped
// after 5 s, and must load again afterwards.
TEST(RewardedVideos, LocalVideoTakesEveryPressOffersSkipAfterFiveSecondsAndLoadsAgain) {
    World world;
    SceneObject* game = world.CreateObject("GameButton");
    // Stretched over its whole area, the button would take a press in the middle unless the video
    // covers it.
    game->AddComponent<RectTransform>()->SetStretched();
    game->AddComponent<Canvas>()->SortOrder = 5;
    auto* surface = game->AddComponent<InputSurface>();
    surface->IsButton = true;
    int gamePresses = 0;
    surface->Tapped.Add([&gamePresses] { ++gamePresses; });

    LocalRewardedVideos ads(3);
    Recorder* r = Listen(world, ads);
    EXPECT_FALSE(ads.IsReady());
    int frames = 0;
    // The limit of 240 frames, four seconds, turns a video that never loads into a failed
    // assertion instead of an endless loop.
    while (!ads.IsReady() && frames < 60 * 4) {
        world.Tick(1.0 / 60.0);
        ++frames;
    }
    ASSERT_TRUE(ads.IsReady());
    EXPECT_GE(frames, 60 * ads.MinLoadSeconds - 1);
    // The ready callback must carry the frame of this very tick, one after IsReady turned true.
    world.Tick(1.0 / 60.0);
    EXPECT_NE(
        std::find(r->Calls.begin(), r->Calls.end(), std::to_string(world.Clock().Frame) + ": ready video"),
        r->Calls.end());

    ads.Show("rewardedVideo");
    EXPECT_FALSE(ads.IsReady()); // a shown video must load again
    const Vector2 middle{540.0f, 960.0f};
    world.GetInput().Queue(PointerAction::Press, middle);
    world.GetInput().Queue(PointerAction::Release, middle);
    world.Tick(1.0 / 60.0);
    EXPECT_EQ(gamePresses, 0);
    SceneObject* skip = world.Find(LocalRewardedVideos::SkipButtonName);
    ASSERT_NE(skip, nullptr);
    // One tick has passed since Show, so these 298 bring it to 299, just under five seconds. The
    // tick after the hidden check is the 300th.
    for (int i = 0; i < 60 * 5 - 2; ++i) {
        world.Tick(1.0 / 60.0);
    }
    EXPECT_FALSE(skip->IsShown());
    world.Tick(1.0 / 60.0);
    ASSERT_TRUE(skip->IsShown());
    const Vector2 at = skip->GetComponent<InputSurface>()->ScreenCenter();
    world.GetInput().Queue(PointerAction::Press, at);
    world.GetInput().Queue(PointerAction::Release, at);
    // The first tick delivers the press and the second the finish callback, whose stamp must be
    // the second tick's frame.
    world.Tick(1.0 / 60.0);
    world.Tick(1.0 / 60.0);
    EXPECT_EQ(r->Calls.back(), std::to_string(world.Clock().Frame) + ": finished rewardedVideo Skipped");
    EXPECT_FALSE(ads.IsShowing());
    EXPECT_FALSE(ads.IsReady());

    // After the next load the game's button is pressable again, and a watched video finishes.
    for (int i = 0; i < 60 * 4 && !ads.IsReady(); ++i) {
        world.Tick(1.0 / 60.0);
    }
    ASSERT_TRUE(ads.IsReady());
    world.GetInput().Queue(PointerAction::Press, middle);
    world.GetInput().Queue(PointerAction::Release, middle);
    world.Tick(1.0 / 60.0);
    // Exactly one: the earlier press was swallowed for good, not held back until the video closed.
    EXPECT_EQ(gamePresses, 1);
    ads.Show("video");
    // The extra tick is for the finish callback, which has to arrive on the last frame of this
    // loop.
    for (int i = 0; i < 60 * ads.VideoSeconds + 1; ++i) {
        world.Tick(1.0 / 60.0);
    }
    EXPECT_EQ(r->Calls.back(), std::to_string(world.Clock().Frame) + ": finished video Finished");
}

// Under a notch the skip control keeps its distance from the top-right corner of the safe area, not
// of the screen, and is still pressable there.
TEST(RewardedVideos, LocalVideoSkipStaysInsideTheSafeArea) {
    struct NotchedDevice : Device {
        float Top = 0.0f, Right = 0.0f;
        Rect SafeArea(int w, int h) const override {
            // With y pointing up, the top inset comes off Max.y: on 1080 by 2340, insets of 132
            // and 40 leave a corner at (1040, 2208).
            return Rect{{0.0f, 0.0f}, {static_cast<float>(w) - Right, static_cast<float>(h) - Top}};
        }
    };
    const auto skipRect = [](float top, float right) {
        NotchedDevice device;
        device.Top = top;
        device.Right = right;
        // Installed before the world and the service exist, so both see the notch from the start.
        // The pointer refers to a local object, so it has to be cleared before the lambda returns.
        Device::Install(&device);
        World world;
        world.SetScreenSize(1080, 2340);
        LocalRewardedVideos ads(3);
        Recorder* r = Listen(world, ads);
        for (int i = 0; i < 60 * 4 && !ads.IsReady(); ++i) {
            world.Tick(1.0 / 60.0);
        }
        ads.Show("rewardedVideo");
        for (int i = 0; i < 60 * 5 + 1; ++i) {
            world.Tick(1.0 / 60.0);
        }
        SceneObject* skip = world.Find(LocalRewardedVideos::SkipButtonName);
        const Rect rect = skip->GetComponent<RectTransform>()->WorldRect();
        const Vector2 at = skip->GetComponent<InputSurface>()->ScreenCenter();
        world.GetInput().Queue(PointerAction::Press, at);
        world.GetInput().Queue(PointerAction::Release, at);
        world.Tick(1.0 / 60.0);
        world.Tick(1.0 / 60.0);
        EXPECT_EQ(r->Calls.back(), std::to_string(world.Clock().Frame) + ": finished rewardedVideo Skipped");
        Device::Install(nullptr);
        return rect;
    };
    const Rect plain = skipRect(0.0f, 0.0f);
    const Rect notched = skipRect(132.0f, 40.0f);
    // The control moves by exactly the insets, 132 down and 40 left, so its margin to the safe
    // corner is unchanged. The equal widths show that it was shifted and not squeezed.
    EXPECT_FLOAT_EQ(plain.Max.y - notched.Max.y, 132.0f);
    EXPECT_FLOAT_EQ(plain.Max.x - notched.Max.x, 40.0f);
    EXPECT_FLOAT_EQ(notched.Max.x - notched.Min.x, plain.Max.x - plain.Min.x);
}

} // namespace
} // namespace ringside::testing
