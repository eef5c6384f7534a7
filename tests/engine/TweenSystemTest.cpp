/*
 * Drives a TweenSystem by hand through a FrameClock and checks when its callbacks run, in which
 * order and with which values. The fixture moves the clock and then calls Step, so one call to
 * Frame stands for one world frame, and most expectations compare a shared log of updates and
 * completions. The tests rest on a few rules: a tween first advances in a frame after the one that
 * created it, the final update comes before the completion, and a kill suppresses the completion.
 * Later tests change the system from inside its own callbacks and through handles whose slot has
 * been reused.
 */
#include "platform/engine/TweenSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace ringside {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Owners are identities only; the system never dereferences them.
const int ownerA = 0;
// A second object rather than a second name for the first, since owners are told apart by address
// and the equal values play no part.
const int ownerB = 0;
const Component* OwnerA() {
    return reinterpret_cast<const Component*>(&ownerA);
}
const Component* OwnerB() {
    return reinterpret_cast<const Component*>(&ownerB);
}

class TweenSystemTest : public testing::Test {
protected:
    // One world frame as far as tweens go: frame step 5 with a fixed 1/60 s.
    void Frame(double delta = 1.0 / 60.0) {
        // The clock moves before Step runs. With the old frame number, a tween created since the
        // last step would still count as made in the current frame and would not advance.
        ++clock.Frame;
        clock.Time += delta;
        clock.Delta = delta;
        tweens.Step();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }

    // Records "name:value" for updates and "name:done" for completions, stamped with nothing else,
    // so expectations read as the timeline.
    TweenHandle Recorded(const std::string& name, float from, float to, double duration,
                         Ease ease = Ease::Linear) {
        // The name is captured by value because the callback runs long after this call has
        // returned and its argument may be gone.
        TweenHandle handle = tweens.Create(
            OwnerA(), from, to, duration, [this, name](float v) { log.push_back(name + ":" + Format(v)); },
            ease);
        // A tween holds one completion callback, so a test that calls OnComplete again on the
        // returned handle replaces this one and must log its own completion.
        handle.OnComplete([this, name] { log.push_back(name + ":done"); });
        return handle;
    }
    // Formats to six decimals and strips the trailing zeros, so 1.000000 becomes "1" and 0.500000
    // becomes "0.5". The rounding also hides tiny float errors: a value of 0.99999994 still reads
    // as "1" in the log.
    static std::string Format(float v) {
        std::string text = std::to_string(v);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
        return text;
    }

    // Declared before the tween system, which is constructed from it and must see the changes that
    // Frame makes to it.
    FrameClock clock;
    TweenSystem tweens{clock};
    std::vector<std::string> log;
};

TEST_F(TweenSystemTest, CreatingCallsNothingAndTheFirstAdvanceIsOneFrameLater) {
    TweenHandle t = Recorded("t", 0.0f, 60.0f, 1.0);
    EXPECT_THAT(log, IsEmpty());
    EXPECT_TRUE(t.IsAlive());
    EXPECT_EQ(t.Value(), 0.0f);
    EXPECT_EQ(tweens.AliveCount(), 1u);

    Frame();
    EXPECT_THAT(log, ElementsAre("t:1"));
    EXPECT_FLOAT_EQ(t.Value(), 1.0f);
    Frame();
    EXPECT_THAT(log, ElementsAre("t:1", "t:2"));
}

TEST_F(TweenSystemTest, TweenCreatedEarlierInAFrameFirstAdvancesInTheNextFrame) {
    // As from a frame hook (step 4): the frame has begun, its tween step has not run yet.
    ++clock.Frame;
    clock.Time += 1.0 / 60.0;
    clock.Delta = 1.0 / 60.0;
    Recorded("t", 0.0f, 60.0f, 1.0);
    tweens.Step();
    EXPECT_THAT(log, IsEmpty());
    Frame();
    EXPECT_THAT(log, ElementsAre("t:1"));
}

TEST_F(TweenSystemTest, DefaultEasingIsOutQuadAndSetEaseChangesTheCurve) {
    float seen = -1.0f;
    TweenHandle t = tweens.Create(OwnerA(), 0.0f, 1.0f, 1.0, [&](float v) { seen = v; });
    Frames(30);
    // Halfway through, the default curve gives 1 - 0.5 * 0.5 = 0.75.
    EXPECT_FLOAT_EQ(seen, 0.75f);
    t.SetEase(Ease::Linear);
    Frames(15);
    // 45 of 60 frames have passed, so the linear curve is at 0.75 too. The elapsed time is kept
    // when the curve changes; the old curve would give 1 - 0.25 * 0.25 = 0.9375 here.
    EXPECT_FLOAT_EQ(seen, 0.75f);
    EXPECT_FLOAT_EQ(t.Value(), seen);
}

// Frame counts at which a float duration ends; summing 1/60 in floats would end the long ones late.
TEST_F(TweenSystemTest, EndsOnTheFrameWhereElapsedReachesTheDuration) {
    struct Case {
        float duration;
        std::uint64_t frames;
    };
    // 0.3f widens to about 0.300000012, slightly more than eighteen steps of 1/60, yet the tween
    // has to end on frame 18. A rounding gap of that size must not cost a nineteenth frame.
    for (const Case c :
         {Case{0.3f, 18}, Case{0.5f, 30}, Case{2.0f, 120}, Case{1.0f / 60.0f, 1}, Case{10.0f, 600}}) {
        std::uint64_t completedAt = 0;
        int updates = 0;
        float last = 0.0f;
        // The clock runs on from case to case, so completion is measured from the frame in which
        // the tween was created.
        const std::uint64_t start = clock.Frame;
        TweenHandle t = tweens.Create(
            OwnerA(), 3.0f, 7.0f, c.duration,
            [&](float v) {
                ++updates;
                last = v;
            },
            Ease::InOutBack);
        t.OnComplete([&] { completedAt = clock.Frame - start; });
        // The five extra frames would reveal an update that arrives after the completion.
        Frames(static_cast<int>(c.frames) + 5);
        EXPECT_EQ(completedAt, c.frames) << c.duration;
        EXPECT_EQ(updates, static_cast<int>(c.frames)) << c.duration;
        // InOutBack overshoots its range on the way, so the exact comparison shows that the end
        // value is delivered as given and not as a rounded result of the curve.
        EXPECT_EQ(last, 7.0f) << "the last update carries exactly the end value";
        EXPECT_TRUE(t.IsCompleted());
        EXPECT_FALSE(t.IsAlive());
    }
    EXPECT_EQ(tweens.AliveCount(), 0u);
}

TEST_F(TweenSystemTest, LastFrameUpdatesWithTheEndValueThenCompletesThenStops) {
    Recorded("t", 0.0f, 3.0f, 3.0 / 60.0);
    Frames(5);
    EXPECT_THAT(log, ElementsAre("t:1", "t:2", "t:3", "t:done"));
}

TEST_F(TweenSystemTest, ZeroOrBrokenDurationCompletesAtTheFirstAdvanceNeverInCreate) {
    // Comparisons with NaN are false, so a plain test of elapsed time against the duration would
    // never end such a tween.
    for (const double duration : {0.0, -1.0, std::nan("")}) {
        log.clear();
        TweenHandle t = Recorded("t", 1.0f, 2.0f, duration);
        EXPECT_THAT(log, IsEmpty());
        Frame();
        EXPECT_THAT(log, ElementsAre("t:2", "t:done")) << duration;
        EXPECT_TRUE(t.IsCompleted());
    }
}

TEST_F(TweenSystemTest, TweensAdvanceInCreationOrder) {
    Recorded("a", 0.0f, 2.0f, 2.0 / 60.0);
    Recorded("b", 0.0f, 1.0f, 1.0 / 60.0);
    Recorded("c", 0.0f, 2.0f, 2.0 / 60.0);
    Frames(3);
    // The completion of b comes right after its own update and before c advances, not at the end
    // of the step. Removing b must also leave a ahead of c in the next frame.
    EXPECT_THAT(log, ElementsAre("a:1", "b:1", "b:done", "c:1", "a:2", "a:done", "c:2", "c:done"));
}

TEST_F(TweenSystemTest, TweenCreatedDuringTheStepWaitsForTheNextFrame) {
    TweenHandle first = Recorded("a", 0.0f, 1.0f, 1.0 / 60.0);
    first.OnComplete([this] {
        log.push_back("a:done");
        Recorded("b", 0.0f, 60.0f, 1.0);
    });
    // Created from an update, after the tweens that already advanced.
    tweens.Create(OwnerA(), 0.0f, 1.0f, 1.0, [this, created = false](float) mutable {
        // The flag lives in the stored closure and keeps its value between updates, so c is
        // created once although this tween updates in both frames.
        if (!created) {
            created = true;
            Recorded("c", 0.0f, 0.0f, 0.0);
        }
    });
    Frame();
    EXPECT_THAT(log, ElementsAre("a:1", "a:done"));
    Frame();
    // Both newcomers were created in frame 1 and first advance in frame 2, b before c because its
    // creation came first. c has no duration, so it updates and completes at once.
    EXPECT_THAT(log, ElementsAre("a:1", "a:done", "b:1", "c:0", "c:done"));
}

TEST_F(TweenSystemTest, KillStopsWithoutCompletion) {
    TweenHandle t = Recorded("t", 0.0f, 60.0f, 1.0);
    Frame();
    t.Kill();
    EXPECT_FALSE(t.IsAlive());
    EXPECT_FALSE(t.IsCompleted());
    EXPECT_FLOAT_EQ(t.Value(), 1.0f) << "stops where it is";
    EXPECT_EQ(tweens.AliveCount(), 0u);
    // A second kill of a dead tween has no effect.
    t.Kill();
    Frames(100);
    EXPECT_THAT(log, ElementsAre("t:1"));
}

TEST_F(TweenSystemTest, KillFromItsOwnUpdate) {
    // The handle is declared first because the callback refers to it. Create never calls the
    // callback, so the handle is filled in before the callback reads it.
    TweenHandle midway;
    midway = tweens.Create(OwnerA(), 0.0f, 1.0f, 1.0, [&](float) {
        log.push_back("midway");
        midway.Kill();
    });
    midway.OnComplete([&] { log.push_back("midway:done"); });
    // Killed in the update that carries the end value: still no completion.
    TweenHandle last;
    last = tweens.Create(OwnerA(), 0.0f, 1.0f, 0.0, [&](float) {
        log.push_back("last");
        last.Kill();
    });
    last.OnComplete([&] { log.push_back("last:done"); });
    Frames(3);
    EXPECT_THAT(log, ElementsAre("midway", "last"));
    EXPECT_FALSE(midway.IsCompleted());
    EXPECT_FALSE(last.IsCompleted());
}

TEST_F(TweenSystemTest, KillAndRearmFromItsOwnCompletionAreHarmless) {
    TweenHandle t = Recorded("t", 0.0f, 1.0f, 0.0);
    t.OnComplete([&] {
        log.push_back("t:done");
        EXPECT_TRUE(t.IsCompleted());
        t.Kill();
        // The tween already counts as completed while its completion runs, so neither the kill nor
        // the new callback changes the outcome, and "again" is never logged.
        t.OnComplete([&] { log.push_back("again"); });
    });
    Frames(3);
    EXPECT_THAT(log, ElementsAre("t:1", "t:done"));
    EXPECT_TRUE(t.IsCompleted());
}

TEST_F(TweenSystemTest, KillOfALaterTweenInTheSameStepPreventsItsUpdate) {
    TweenHandle later;
    TweenHandle earlier;
    Recorded("a", 0.0f, 60.0f, 1.0);
    tweens.Create(OwnerA(), 0.0f, 1.0f, 1.0, [&](float) {
        log.push_back("killer");
        // In frame 1 the killer runs before the tween behind this handle, which therefore never
        // updates. The calls in later frames hit a dead tween and do nothing.
        later.Kill();
        if (clock.Frame == 2) {
            earlier.Kill();
        }
    });
    later = Recorded("later", 0.0f, 60.0f, 1.0);
    Frame();
    earlier = tweens.Create(OwnerA(), 0.0f, 1.0f, 1.0, [&](float) { log.push_back("earlier"); });
    // `earlier` sits after the killer in creation order, so frame 2 kills it before it advances.
    Frame();
    Frame();
    EXPECT_THAT(log, ElementsAre("a:1", "killer", "a:2", "killer", "a:3", "killer"));
}

TEST_F(TweenSystemTest, KillOwnedByKillsOnlyThatOwnersTweens) {
    std::vector<std::string> seen;
    tweens.Create(OwnerA(), 0.0f, 1.0f, 1.0, [&](float) { seen.push_back("a1"); });
    TweenHandle b = tweens.Create(OwnerB(), 0.0f, 1.0f, 1.0, [&](float) { seen.push_back("b"); });
    TweenHandle a2 = tweens.Create(OwnerA(), 0.0f, 1.0f, 1.0, [&](float) { seen.push_back("a2"); });
    a2.OnComplete([&] { seen.push_back("a2:done"); });
    Frame();
    tweens.KillOwnedBy(OwnerA());
    EXPECT_EQ(tweens.AliveCount(), 1u);
    EXPECT_FALSE(a2.IsAlive());
    EXPECT_TRUE(b.IsAlive());
    Frame();
    // The first frame gives a1, b and a2. After the kill b alone goes on, and a2 leaves no
    // completion behind.
    EXPECT_THAT(seen, ElementsAre("a1", "b", "a2", "b"));

    tweens.KillAll();
    EXPECT_EQ(tweens.AliveCount(), 0u);
    Frame();
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(TweenSystemTest, KillOwnedByFromACallbackDuringTheStep) {
    tweens.Create(OwnerB(), 0.0f, 1.0f, 1.0, [&](float) {
        log.push_back("b");
        tweens.KillOwnedBy(OwnerA());
    });
    Recorded("a", 0.0f, 60.0f, 1.0);
    Frames(2);
    // The owner B tween comes first in creation order, so its kill in frame 1 lands before the
    // other tween has had its first update.
    EXPECT_THAT(log, ElementsAre("b", "b"));
    EXPECT_EQ(tweens.AliveCount(), 1u);
}

TEST_F(TweenSystemTest, StaleHandlesNeverTouchTheSlotsNewTween) {
    TweenHandle old = Recorded("old", 0.0f, 1.0f, 0.0);
    Frame();
    ASSERT_TRUE(old.IsCompleted());
    // The only free slot is the old one, so this reuses it.
    TweenHandle next = Recorded("next", 5.0f, 6.0f, 1.0);
    EXPECT_NE(old, next);
    // These three calls go through a handle whose tween is over while its slot belongs to the next
    // one. If the slot alone identified a tween, the kill would end the new tween.
    old.Kill();
    old.SetEase(Ease::InBack);
    old.OnComplete([&] { log.push_back("stale"); });
    EXPECT_TRUE(next.IsAlive());
    EXPECT_TRUE(old.IsCompleted()) << "the outcome survives the reuse";
    EXPECT_FALSE(old.IsAlive());
    // Once the slot has been reused, the old handle reads 0 instead of the new tween's 5.
    EXPECT_EQ(old.Value(), 0.0f);
    EXPECT_EQ(next.Value(), 5.0f);
    // One second is 60 frames, so this runs one frame past the end.
    Frames(61);
    EXPECT_TRUE(next.IsCompleted());
    EXPECT_EQ(log.back(), "next:done");
    EXPECT_EQ(std::count(log.begin(), log.end(), "stale"), 0);

    // A killed tween's reused slot completing does not make the killed one look completed.
    TweenHandle killed = Recorded("killed", 0.0f, 1.0f, 1.0);
    killed.Kill();
    // The step in between lets the killed tween's slot become free for the next creation.
    Frame();
    TweenHandle reuse = tweens.Create(OwnerA(), 0.0f, 1.0f, 0.0, nullptr);
    Frame();
    EXPECT_TRUE(reuse.IsCompleted());
    EXPECT_FALSE(killed.IsCompleted());
}

// A captured object whose destructor calls the system, as a helper that kills its own tweens would.
TEST_F(TweenSystemTest, CaptureDestructorsMayCallTheSystem) {
    struct Guard {
        Guard(TweenSystem* s, TweenHandle* v, std::vector<std::string>* l) : system(s), victim(v), log(l) {}
        // Copying is ruled out because the destructor has side effects that must happen once. The
        // closure shares the guard through a shared_ptr, which keeps the closure itself copyable.
        Guard(const Guard&) = delete;
        TweenSystem* system;
        TweenHandle* victim;
        std::vector<std::string>* log;
        ~Guard() {
            victim->Kill();
            system->Create(OwnerA(), 0.0f, 1.0f, 0.0,
                           [log = log](float) { log->push_back("made by guard"); });
        }
    };
    TweenHandle victim = Recorded("victim", 0.0f, 60.0f, 1.0);
    auto guard = std::make_shared<Guard>(&tweens, &victim, &log);
    tweens.Create(OwnerA(), 0.0f, 1.0f, 0.0, [guard](float) {});
    // From here on the tween's closure is the sole owner, so the guard's destructor runs when the
    // system lets go of that closure.
    guard.reset();
    Frame(); // the finished tween releases the guard after its step
    Frame();
    EXPECT_THAT(log, ElementsAre("victim:1", "made by guard"));

    {
        TweenSystem local{clock};
        TweenHandle other = local.Create(OwnerA(), 0.0f, 1.0f, 1.0, nullptr);
        auto localGuard = std::make_shared<Guard>(&local, &other, &log);
        local.Create(OwnerA(), 0.0f, 1.0f, 1.0, [localGuard](float) {});
        localGuard.reset();
    }
}

TEST_F(TweenSystemTest, EmptyHandleIsSafe) {
    TweenHandle empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_FALSE(empty.IsAlive());
    EXPECT_FALSE(empty.IsCompleted());
    EXPECT_EQ(empty.Value(), 0.0f);
    empty.Kill();
    // SetEase returns something that can be chained even when the handle is empty.
    empty.SetEase(Ease::Linear).OnComplete([] {});
    EXPECT_EQ(empty, TweenHandle{});
}

TEST_F(TweenSystemTest, ManyTweensReuseTheirSlotsAcrossFrames) {
    // Tweens of 1 to 4 frames, replaced as they end: the live set keeps its order and count.
    int completions = 0;
    std::vector<TweenHandle> live;
    for (int i = 0; i < 300; ++i) {
        live.push_back(tweens.Create(OwnerA(), 0.0f, 1.0f, (i % 4 + 1) / 60.0, nullptr));
        live.back().OnComplete([&] { ++completions; });
    }
    for (int frame = 0; frame < 20; ++frame) {
        Frame();
        for (TweenHandle& t : live) {
            if (t.IsCompleted()) {
                t = tweens.Create(OwnerA(), 0.0f, 1.0f, 2.0 / 60.0, nullptr);
                t.OnComplete([&] { ++completions; });
            }
        }
        // The count is taken after the finished tweens were replaced, which is why it stays at
        // 300.
        EXPECT_EQ(tweens.AliveCount(), 300u);
    }
    // With each tween ending on its nominal frame, those that start with 1 or 2 frames complete 10
    // times in 20 frames and those with 3 or 4 complete 9 times, so 75 * 38 = 2850 completions.
    // The bound leaves ample room.
    EXPECT_GT(completions, 1000);
}

} // namespace
} // namespace ringside
