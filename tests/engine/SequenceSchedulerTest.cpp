/*
 * Drives coroutine sequences through a SequenceScheduler with a hand-stepped clock and a real
 * TweenSystem, and checks in which frame and in which order they start, resume, end and are
 * destroyed. The bodies append marks such as "s@1", a name and a frame number, to a shared log, so
 * one comparison covers both timing and order. Probes in some coroutine frames also record the
 * moment the frame is destroyed. Frame advances the clock, then the tweens, then the scheduler,
 * and the expected frame numbers rest on that order.
 */
#include "platform/engine/SequenceScheduler.h"
#include "platform/engine/TweenSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ringside {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Only the addresses matter. Two separate variables are needed to get two distinct owners, even
// though their values are equal.
const int ownerA = 0;
const int ownerB = 0;
// There is no Component behind this pointer, so it serves only as a key to compare and must never
// be dereferenced.
const Component* OwnerA() {
    return reinterpret_cast<const Component*>(&ownerA);
}
const Component* OwnerB() {
    return reinterpret_cast<const Component*>(&ownerB);
}

using Log = std::vector<std::string>;

// Writes to the log when the frame that holds it is destroyed.
struct Probe {
    // Not owned: the log has to outlive the coroutine frame that holds the probe.
    Log* log;
    std::string name;
    ~Probe() { log->push_back(name + ":destroyed"); }
};

// Members are public: the sequence bodies below are lambdas that reach the fixture through a pointer.
class SequenceSchedulerTest : public testing::Test {
public:
    // One world frame: tweens at step 5, sequences at step 6.
    void Frame(double delta = 1.0 / 60.0) {
        // The clock moves first so that both systems see the new time. Tweens step before
        // sequences, which lets a sequence resume in the same frame in which the tween it awaits
        // completes.
        ++clock.Frame;
        clock.Time += delta;
        clock.Delta = delta;
        tweens.Step();
        scheduler.Step();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    std::string At(const std::string& what) const { return what + "@" + std::to_string(clock.Frame); }
    void Mark(const std::string& what) { log.push_back(At(what)); }

    // The name is taken by value because a coroutine copies its parameters into its frame; a
    // reference could dangle after the first wait.
    Sequence WaitSeconds(std::string name, double seconds) {
        Mark(name + ":start");
        co_await Seconds(seconds);
        Mark(name + ":resumed");
    }
    // Marks once per frame, the first time inside Start. Started at frame 0, a count of 2 gives
    // marks at 0 and 1 and the end at 2; a count of 0 ends without waiting.
    Sequence EveryFrame(std::string name, int count) {
        for (int i = 0; i < count; ++i) {
            Mark(name);
            co_await NextFrame();
        }
        Mark(name + ":end");
    }
    Sequence AwaitTween(std::string name, TweenHandle tween) {
        // Lives in the coroutine frame, so it is built when the body starts to run and destroyed
        // when the body ends or is stopped.
        Probe probe{&log, name};
        co_await tween;
        Mark(name + ":resumed");
    }
    // The co_return alone makes this a coroutine, which gives a sequence that runs to its end
    // without a wait.
    Sequence Body(std::function<void()> before) {
        before();
        co_return;
    }

    // Members are built in the order they are declared, and the tweens and the scheduler are
    // handed the ones above them, so this order must stay.
    FrameClock clock;
    TweenSystem tweens{clock};
    SequenceScheduler scheduler{clock, tweens};
    Log log;
};

TEST_F(SequenceSchedulerTest, StartRunsTheBodyUpToItsFirstWait) {
    SequenceHandle handle = scheduler.Start(OwnerA(), EveryFrame("s", 2));
    EXPECT_THAT(log, ElementsAre("s@0"));
    EXPECT_TRUE(handle.IsRunning());
    EXPECT_EQ(scheduler.WaitingCount(), 1u);
    Frames(3);
    EXPECT_THAT(log, ElementsAre("s@0", "s@1", "s:end@2"));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(scheduler.WaitingCount(), 0u);
}

TEST_F(SequenceSchedulerTest, BodyThatNeverWaitsEndsInsideStart) {
    Frame();
    SequenceHandle handle = scheduler.Start(OwnerA(), Body([this] { Mark("ran"); }));
    EXPECT_THAT(log, ElementsAre("ran@1"));
    // Ended is not the same as empty: the handle still names the sequence that ran, and stopping
    // it must do no harm.
    EXPECT_FALSE(handle.IsEmpty());
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(scheduler.WaitingCount(), 0u);
    scheduler.Stop(handle);
    Frame();
}

TEST_F(SequenceSchedulerTest, SecondsResumesOnTheFirstFrameThatReachesTheWait) {
    struct Case {
        double seconds;
        int frames;
    };
    // 0.3f widens to slightly more than 0.3, so an exact comparison with 18 / 60 would resume one
    // frame late; the wait has to allow for such rounding. Zero and negative waits still take one
    // frame.
    for (const Case c :
         {Case{0.0, 1}, Case{1.0 / 60.0, 1}, Case{0.3f, 18}, Case{0.5, 30}, Case{2.0f, 120}, Case{-1.0, 1}}) {
        log.clear();
        // Started between frames, as a frame hook would.
        const std::uint64_t start = clock.Frame;
        scheduler.Start(OwnerA(), WaitSeconds("w", c.seconds));
        // Stops one frame short to show that the wait is not over yet; the next Frame must end it.
        Frames(c.frames - 1);
        EXPECT_EQ(log.size(), 1u) << c.seconds;
        Frame();
        EXPECT_EQ(log.back(), "w:resumed@" + std::to_string(start + c.frames)) << c.seconds;
    }
}

TEST_F(SequenceSchedulerTest, SecondsIsMeasuredOnTheClockWhateverTheFrameLengths) {
    Frame(0.25);
    scheduler.Start(OwnerA(), WaitSeconds("w", 0.5));
    // After 0.1 and 0.3 only 0.4 s of the 0.5 have passed; the third frame completes them. The
    // 0.25 s frame before the start does not count.
    Frame(0.1);
    Frame(0.3);
    EXPECT_EQ(log.size(), 1u);
    Frame(0.1);
    EXPECT_THAT(log, ElementsAre("w:start@1", "w:resumed@4"));
}

TEST_F(SequenceSchedulerTest, WaitsBegunDuringTheStepDoNotEndInThatStep) {
    // Started from a tween completion (step 5) and from another sequence (step 6): both measure
    // from this frame's clock and resume no earlier than the next frame.
    TweenHandle t = tweens.Create(OwnerA(), 0.0f, 1.0f, 0.0, nullptr);
    t.OnComplete([this] {
        scheduler.Start(OwnerA(), WaitSeconds("fromTween", 0.0));
        scheduler.Start(OwnerA(), WaitSeconds("fromTweenHalf", 0.5));
    });
    // The lambda captures nothing and takes the fixture as an argument. Captures live in the
    // closure, which is gone at the end of this statement, while arguments are copied into the
    // coroutine frame.
    scheduler.Start(OwnerA(), [](SequenceSchedulerTest* self) -> Sequence {
        co_await NextFrame();
        self->scheduler.Start(OwnerA(), self->WaitSeconds("fromSequence", 0.0));
        self->scheduler.Start(OwnerA(), self->EveryFrame("frames", 1));
    }(this));
    Frame();
    EXPECT_THAT(
        log, ElementsAre("fromTween:start@1", "fromTweenHalf:start@1", "fromSequence:start@1", "frames@1"));
    log.clear();
    Frame();
    EXPECT_THAT(log, ElementsAre("fromTween:resumed@2", "fromSequence:resumed@2", "frames:end@2"));
    log.clear();
    // Half a second is 30 frames, counted from the start in frame 1, so the wait ends in frame 31.
    Frames(29);
    EXPECT_THAT(log, ElementsAre("fromTweenHalf:resumed@31"));
}

TEST_F(SequenceSchedulerTest, ResumesInStartOrderIncludingSequencesStartedByABody) {
    scheduler.Start(OwnerA(), [](SequenceSchedulerTest* self) -> Sequence {
        self->Mark("a1");
        // The nested sequence runs to its first wait inside this call, between a1 and a2. It was
        // started before c, so it also resumes before c in the later frames.
        self->scheduler.Start(OwnerA(), self->EveryFrame("b", 2));
        self->Mark("a2");
        co_await NextFrame();
        self->Mark("a3");
        co_await NextFrame();
        self->Mark("a4");
    }(this));
    scheduler.Start(OwnerA(), EveryFrame("c", 2));
    Frames(2);
    EXPECT_THAT(
        log, ElementsAre("a1@0", "b@0", "a2@0", "c@0", "a3@1", "b@1", "c@1", "a4@2", "b:end@2", "c:end@2"));
}

TEST_F(SequenceSchedulerTest, AwaitedTweenResumesInTheFrameItCompletes) {
    TweenHandle t = tweens.Create(OwnerA(), 0.0f, 1.0f, 0.3f, nullptr);
    t.OnComplete([this] { Mark("tween:done"); });
    scheduler.Start(OwnerA(), AwaitTween("s", t));
    // 0.3 s takes 18 frames. In the last one the completion callback runs first, then the waiting
    // sequence, whose frame is destroyed as it ends.
    Frames(17);
    EXPECT_THAT(log, IsEmpty());
    Frame();
    EXPECT_THAT(log, ElementsAre("tween:done@18", "s:resumed@18", "s:destroyed"));
}

TEST_F(SequenceSchedulerTest, AwaitingACompletedTweenGoesOnAtOnce) {
    // A tween of zero length completes in the first step after it is created.
    TweenHandle t = tweens.Create(OwnerA(), 0.0f, 1.0f, 0.0, nullptr);
    Frame();
    // A later tween reuses the slot; the handle still knows it completed.
    tweens.Create(OwnerA(), 0.0f, 1.0f, 1.0, nullptr);
    SequenceHandle s = scheduler.Start(OwnerA(), AwaitTween("s", t));
    EXPECT_THAT(log, ElementsAre("s:resumed@1", "s:destroyed"));
    EXPECT_FALSE(s.IsRunning());
}

TEST_F(SequenceSchedulerTest, KilledOrEmptyTweenNeverResumesItsWaiter) {
    TweenHandle killedLater = tweens.Create(OwnerA(), 0.0f, 1.0f, 0.1, nullptr);
    TweenHandle killedBefore = tweens.Create(OwnerA(), 0.0f, 1.0f, 0.1, nullptr);
    // Killed before it is awaited, while the other tween is killed during the wait; neither counts
    // as a completion.
    killedBefore.Kill();
    SequenceHandle a = scheduler.Start(OwnerA(), AwaitTween("a", killedLater));
    SequenceHandle b = scheduler.Start(OwnerA(), AwaitTween("b", killedBefore));
    SequenceHandle c = scheduler.Start(OwnerA(), AwaitTween("c", TweenHandle{}));
    Frame();
    killedLater.Kill();
    // Far longer than the 0.1 s of the tweens, so a waiter that was going to resume would have
    // done so.
    Frames(100);
    EXPECT_THAT(log, IsEmpty());
    EXPECT_TRUE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    EXPECT_TRUE(c.IsRunning());
    EXPECT_EQ(scheduler.WaitingCount(), 3u);
    // Such waiters do not end by themselves, so they stay counted until someone stops them, and
    // that is what destroys their frames.
    scheduler.StopOwnedBy(OwnerA());
    EXPECT_THAT(log, ElementsAre("a:destroyed", "b:destroyed", "c:destroyed"));
}

// A 0.3 s fade whose completion starts a sequence that waits 0.5 s and then awaits a 0.3 s glide.
TEST_F(SequenceSchedulerTest, ChainOfTweenWaitAndTweenTakesExactly66Frames) {
    // Moves off frame 0, so that the result depends on a difference and not on the absolute frame
    // number.
    Frames(7);
    const std::uint64_t created = clock.Frame;
    std::uint64_t resumedAt = 0;
    TweenHandle fade = tweens.Create(OwnerA(), 0.0f, 1.0f, 0.3f, nullptr);
    fade.OnComplete([&] {
        scheduler.Start(OwnerA(), [](SequenceSchedulerTest* self, std::uint64_t* resumed) -> Sequence {
            co_await Seconds(0.5f);
            co_await self->tweens.Create(OwnerA(), 0.0f, 1.0f, 0.3f, nullptr);
            *resumed = self->clock.Frame;
        }(this, &resumedAt));
    });
    Frames(80);
    // 18 frames of fade, 30 of waiting and 18 of glide. No frame is lost in between: the wait
    // counts from the frame in which the fade completes, and the glide from the frame in which the
    // wait ends.
    EXPECT_EQ(resumedAt - created, 66u);
}

TEST_F(SequenceSchedulerTest, StopDestroysTheFrameAndKillsTheAwaitedTween) {
    bool completed = false;
    TweenHandle t = tweens.Create(OwnerA(), 0.0f, 1.0f, 1.0, nullptr);
    t.OnComplete([&] { completed = true; });
    SequenceHandle s = scheduler.Start(OwnerA(), AwaitTween("s", t));
    SequenceHandle other = scheduler.Start(OwnerA(), WaitSeconds("other", 0.5));
    Frame();
    // Stopping a sequence also kills the tween it awaits, so that tween's own completion callback
    // must not run in the frames that follow.
    scheduler.Stop(s);
    EXPECT_THAT(log, ElementsAre("other:start@0", "s:destroyed"));
    EXPECT_FALSE(s.IsRunning());
    EXPECT_FALSE(t.IsAlive());
    EXPECT_EQ(scheduler.WaitingCount(), 1u);
    Frames(100);
    EXPECT_FALSE(completed);
    EXPECT_THAT(log, ElementsAre("other:start@0", "s:destroyed", "other:resumed@30"));
    EXPECT_FALSE(other.IsRunning());
}

TEST_F(SequenceSchedulerTest, StopOfEndedEmptyOrStaleHandlesDoesNothing) {
    // With a count of 0 the body ends inside Start, so this handle refers to a finished sequence
    // from the beginning.
    SequenceHandle ended = scheduler.Start(OwnerA(), EveryFrame("e", 0));
    Frame();
    scheduler.Stop(ended);
    scheduler.Stop(SequenceHandle{});
    // `ended`'s slot is free again, so this one likely takes it; the old handle must not stop it.
    SequenceHandle next = scheduler.Start(OwnerA(), EveryFrame("n", 2));
    scheduler.Stop(ended);
    EXPECT_NE(ended, next);
    EXPECT_FALSE(ended.IsRunning());
    EXPECT_TRUE(next.IsRunning());
    EXPECT_FALSE(SequenceHandle{}.IsRunning());
    Frames(2);
    EXPECT_EQ(log.back(), "n:end@3");
}

TEST_F(SequenceSchedulerTest, StopFromItsOwnBodyEndsItAtTheNextSuspension) {
    // The handle is known only after Start returns, so the body shares a pointer to it and reads
    // it only after its first wait.
    auto self = std::make_shared<SequenceHandle>();
    *self = scheduler.Start(OwnerA(),
                            [](SequenceSchedulerTest* t, std::shared_ptr<SequenceHandle> me) -> Sequence {
                                Probe probe{&t->log, "s"};
                                co_await NextFrame();
                                // The frame that is executing cannot be destroyed under itself.
                                // The handle reports stopped at once, the body goes on, and the
                                // next co_await destroys the frame instead of waiting.
                                t->scheduler.Stop(*me);
                                t->Mark(me->IsRunning() ? "still running" : "stopped, finishing the call");
                                co_await NextFrame();
                                t->Mark("must not resume");
                            }(this, self));
    Frames(3);
    EXPECT_THAT(log, ElementsAre("stopped, finishing the call@1", "s:destroyed"));
    EXPECT_EQ(scheduler.WaitingCount(), 0u);
}

TEST_F(SequenceSchedulerTest, StopFromAListenerDuringTheFirstRunAndFromANestedSequence) {
    // The handle does not exist yet while Start runs the body, so a listener stops by owner.
    std::function<void()> listener = [this] { scheduler.StopOwnedBy(OwnerB()); };
    TweenHandle glide = tweens.Create(OwnerA(), 0.0f, 1.0f, 1.0, nullptr);
    SequenceHandle first = scheduler.Start(
        OwnerB(), [](SequenceSchedulerTest* t, std::function<void()>* call, TweenHandle tween) -> Sequence {
            Probe probe{&t->log, "first"};
            (*call)();
            t->Mark("first:went on");
            // The sequence is already stopped when it gets here, so this wait ends it and also
            // kills the tween it was about to await.
            co_await tween;
            t->Mark("first:must not resume");
        }(this, &listener, glide));
    EXPECT_THAT(log, ElementsAre("first:went on@0", "first:destroyed"));
    EXPECT_FALSE(first.IsRunning());
    EXPECT_FALSE(glide.IsAlive()) << "the tween it awaited when it ended is killed";

    log.clear();
    auto outer = std::make_shared<SequenceHandle>();
    *outer = scheduler.Start(
        OwnerA(), [](SequenceSchedulerTest* t, std::shared_ptr<SequenceHandle> me) -> Sequence {
            Probe probe{&t->log, "outer"};
            co_await NextFrame();
            t->scheduler.Start(
                OwnerA(), [](SequenceSchedulerTest* t2, std::shared_ptr<SequenceHandle> victim) -> Sequence {
                    // Stops the outer sequence while its body is still on the call stack below
                    // this one. Its frame must survive until control has returned to it and it
                    // reaches its next wait.
                    t2->scheduler.Stop(*victim);
                    t2->Mark("inner");
                    co_await NextFrame();
                    t2->Mark("inner:resumed");
                }(t, me));
            t->Mark("outer:went on");
            co_await NextFrame();
            t->Mark("outer:must not resume");
        }(this, outer));
    Frames(3);
    // The inner sequence has the same owner but goes on, because Stop takes a single handle and
    // does not touch what that sequence started.
    EXPECT_THAT(log, ElementsAre("inner@1", "outer:went on@1", "outer:destroyed", "inner:resumed@2"));
}

TEST_F(SequenceSchedulerTest, StopsWithinAStepAffectLaterAndEarlierSequences) {
    SequenceHandle early = scheduler.Start(OwnerA(), EveryFrame("early", 5));
    // Declared before the body that takes their addresses. Late is filled in after that body has
    // started, which is in time because the body first reads it in the next frame.
    SequenceHandle stopper;
    SequenceHandle late;
    stopper = scheduler.Start(OwnerA(),
                              [](SequenceSchedulerTest* t, SequenceHandle* a, SequenceHandle* b) -> Sequence {
                                  co_await NextFrame();
                                  // Runs in frame 1 after early and before late, so late is
                                  // stopped before its turn and there is no late@1.
                                  t->scheduler.Stop(*b);
                                  co_await NextFrame();
                                  // Early has already had its turn in frame 2, so early@2 is
                                  // logged and the stop takes effect from frame 3 on.
                                  t->scheduler.Stop(*a);
                              }(this, &early, &late));
    late = scheduler.Start(OwnerA(), EveryFrame("late", 5));
    Frames(4);
    EXPECT_THAT(log, ElementsAre("early@0", "late@0", "early@1", "early@2"));
    EXPECT_EQ(scheduler.WaitingCount(), 0u);
}

TEST_F(SequenceSchedulerTest, StopOwnedByStopsOnlyThatOwner) {
    SequenceHandle a = scheduler.Start(OwnerA(), EveryFrame("a", 10));
    SequenceHandle b = scheduler.Start(OwnerB(), EveryFrame("b", 10));
    TweenHandle t = tweens.Create(OwnerA(), 0.0f, 1.0f, 1.0, nullptr);
    SequenceHandle c = scheduler.Start(OwnerA(), AwaitTween("c", t));
    Frame();
    // Stopping a and c must leave b alone, and the tween that c awaited goes with c.
    scheduler.StopOwnedBy(OwnerA());
    EXPECT_FALSE(a.IsRunning());
    EXPECT_FALSE(c.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    EXPECT_FALSE(t.IsAlive());
    Frame();
    EXPECT_THAT(log, ElementsAre("a@0", "b@0", "a@1", "b@1", "c:destroyed", "b@2"));

    scheduler.StopAll();
    EXPECT_FALSE(b.IsRunning());
    EXPECT_EQ(scheduler.WaitingCount(), 0u);
}

TEST_F(SequenceSchedulerTest, FrameDestructorsMayStartAndStopSequences) {
    // A local whose destructor stops another sequence and starts a new one while its frame goes.
    struct Guard {
        SequenceSchedulerTest* test;
        SequenceHandle* other;
        // Runs while the scheduler is in the middle of StopOwnedBy, so its records must stay
        // consistent when a destructor stops one sequence and starts another. The new one belongs
        // to the other owner and must outlast the call.
        ~Guard() {
            test->scheduler.Stop(*other);
            test->scheduler.Start(OwnerB(), test->EveryFrame("replacement", 1));
        }
    };
    SequenceHandle other = scheduler.Start(OwnerB(), AwaitTween("other", TweenHandle{}));
    scheduler.Start(OwnerA(), [](SequenceSchedulerTest* t, SequenceHandle* victim) -> Sequence {
        Guard guard{t, victim};
        co_await NextFrame();
        co_await NextFrame();
    }(this, &other));
    Frame();
    scheduler.StopOwnedBy(OwnerA());
    EXPECT_THAT(log, ElementsAre("other:destroyed", "replacement@1"));
    Frame();
    EXPECT_THAT(log, ElementsAre("other:destroyed", "replacement@1", "replacement:end@2"));
}

TEST_F(SequenceSchedulerTest, UnstartedAndStillWaitingFramesAreDestroyed) {
    {
        // A sequence does not run until it is started, so the body's probe is not built and its
        // destruction writes nothing to the log.
        Sequence never = AwaitTween("never", TweenHandle{});
        EXPECT_THAT(log, IsEmpty()) << "calling a body runs nothing";
    }
    EXPECT_THAT(log, IsEmpty()) << "the probe was never constructed";
    {
        // Locals are destroyed in reverse order, so the scheduler goes before the tweens it was
        // given, and takes the frame still waiting with it.
        TweenSystem localTweens{clock};
        SequenceScheduler local{clock, localTweens};
        local.Start(OwnerA(), AwaitTween("waiting", TweenHandle{}));
    }
    EXPECT_THAT(log, ElementsAre("waiting:destroyed"));
}

TEST_F(SequenceSchedulerTest, EmptySequenceGivesAnEmptyHandle) {
    // A default-constructed sequence has no body to run, so Start hands back an empty handle, and
    // Stop accepts it.
    SequenceHandle handle = scheduler.Start(OwnerA(), Sequence{});
    EXPECT_TRUE(handle.IsEmpty());
    EXPECT_FALSE(handle.IsRunning());
    scheduler.Stop(handle);
}

TEST_F(SequenceSchedulerTest, ManySequencesComeAndGo) {
    // Exercises slot and frame reuse with waits of every kind mixed.
    int finished = 0;
    // The remainder is taken before the division, so the waits last 0 to 6 frames and the tweens 0
    // to 4; the third kind waits a single frame.
    auto body = [](int* done, int i, TweenSystem* tweenSystem) -> Sequence {
        if (i % 3 == 0) {
            co_await Seconds(i % 7 / 60.0);
        } else if (i % 3 == 1) {
            co_await tweenSystem->Create(OwnerA(), 0.0f, 1.0f, i % 5 / 60.0, nullptr);
        } else {
            co_await NextFrame();
        }
        ++*done;
    };
    for (int round = 0; round < 10; ++round) {
        for (int i = 0; i < 200; ++i) {
            scheduler.Start(OwnerA(), body(&finished, i, &tweens));
        }
        // Eight frames outlast the longest wait of six, so each round ends with nothing waiting
        // and the next one can reuse the slots.
        Frames(8);
        EXPECT_EQ(scheduler.WaitingCount(), 0u);
    }
    // Ten rounds of 200 sequences, each of which must reach its end exactly once.
    EXPECT_EQ(finished, 2000);
}

} // namespace
} // namespace ringside
