// One frame of the tween and sequence systems with many live entries, next to the same tweens in
// tweeny, plus heap allocations per frame in steady state (counted by the global operator new below).
#include "platform/engine/SequenceScheduler.h"
#include "platform/engine/TweenSystem.h"

#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <map>
#include <string>
#include <vector>


namespace {

using namespace ringside;

// Live tweens or sequences per frame. Report divides by it, so a benchmark that uses Report must
// keep exactly this many alive.
constexpr int kCount = 10'000;
constexpr double kFrame = 1.0 / 60.0;
constexpr double kForever = 1e9; // seconds: nothing ends during a run

// The pointer serves only as an identity shared by all entries. It points at an int, so nothing
// may read a Component through it.
const Component* Owner() {
    static const int owner = 0;
    return reinterpret_cast<const Component*>(&owner);
}

// Moves the clock on by one 60 Hz frame. The systems are constructed on this clock, so call it
// before each Step.
void NextFrame(FrameClock& clock) {
    ++clock.Frame;
    clock.Time += kFrame;
    clock.Delta = kFrame;
}

// Counters shared by every benchmark: ns per entry and allocations per frame.
void Report(benchmark::State& state, const char* perEntry, std::uint64_t allocations) {
    // A rate inverted is time per entry: 1000 frames in 0.5 s are 10,000,000 entry steps, or 50 ns
    // each.
    state.counters[perEntry] = benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void TweenFrame(benchmark::State& state) {
    FrameClock clock;
    TweenSystem tweens(clock);
    std::vector<float> values(kCount);
    for (int i = 0; i < kCount; ++i) {
        // Each tween writes through a pointer to its own element. The vector is sized beforehand
        // and must not be resized while the tweens live, or the pointers would dangle.
        tweens.Create(Owner(), 0.0f, static_cast<float>(i), kForever,
                      [out = &values[i]](float v) { *out = v; });
    }
    NextFrame(clock);
    tweens.Step(); // warm: every vector at its final size
    // Read after the warm-up frame, so creating the tweens doesn't count towards allocs/frame.
    const std::uint64_t before = AllocationCount();
    for (auto _ : state) {
        NextFrame(clock);
        tweens.Step();
        benchmark::DoNotOptimize(values.data());
    }
    Report(state, "ns/tween", AllocationCount() - before);
    // Had tweens ended early, the time would still be divided by kCount and ns/tween would come
    // out too low.
    if (tweens.AliveCount() != kCount) {
        state.SkipWithError("tweens ended during the run");
    }
}
BENCHMARK(TweenFrame);

// The same load in tweeny: as many tweens with the same start and end values, each callback
// writing one float, and one warm-up step before counting. At 16 units a step the duration lasts
// 125,000,000 frames, so none ends during a run, and it still fits a 32-bit signed integer.
void TweenyFrame(benchmark::State& state) {
    std::vector<float> values(kCount);
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(kCount);
    for (int i = 0; i < kCount; ++i) {
        tweens.push_back(tweeny::from(0.0f)
                             .to(static_cast<float>(i))
                             .during(2'000'000'000)
                             .via(tweeny::easing::quadraticOut)
                             .onStep([out = &values[i]](float v) {
                                 *out = v;
                                 // False keeps the callback registered; returning true would make
                                 // tweeny drop it after the first step.
                                 return false;
                             }));
    }
    for (auto& t : tweens) {
        // The integer overload advances by duration units. A float argument would mean a fraction
        // of the whole tween.
        t.step(16);
    }
    const std::uint64_t before = AllocationCount();
    for (auto _ : state) {
        for (auto& t : tweens) {
            t.step(16);
        }
        benchmark::DoNotOptimize(values.data());
    }
    Report(state, "ns/tween", AllocationCount() - before);
}
BENCHMARK(TweenyFrame);

// The flag is set only if the wait ends, which SequenceFrame treats as a failed run.
Sequence WaitLong(bool* resumed) {
    co_await Seconds(kForever);
    *resumed = true;
}

// The handle is taken by value, so it lives in the coroutine's own frame for as long as the
// sequence is suspended.
Sequence AwaitTween(TweenHandle tween, bool* resumed) {
    co_await tween;
    *resumed = true;
}

// Arg 0: every sequence waits Seconds; arg 1: half of them await a long tween instead.
void SequenceFrame(benchmark::State& state) {
    FrameClock clock;
    TweenSystem tweens(clock);
    SequenceScheduler scheduler(clock, tweens);
    bool resumed = false;
    for (int i = 0; i < kCount; ++i) {
        // With arg 1 the odd indices, 5,000 of the 10,000, await a tween; with arg 0 none do.
        if (state.range(0) == 1 && i % 2 == 1) {
            // No setter is passed, since this tween exists only to be awaited.
            scheduler.Start(Owner(),
                            AwaitTween(tweens.Create(Owner(), 0.0f, 1.0f, kForever, nullptr), &resumed));
        } else {
            scheduler.Start(Owner(), WaitLong(&resumed));
        }
    }
    NextFrame(clock);
    scheduler.Step();
    const std::uint64_t before = AllocationCount();
    for (auto _ : state) {
        NextFrame(clock);
        // The tween system isn't stepped here, so ns/sequence holds the scheduler's cost alone.
        scheduler.Step();
    }
    Report(state, "ns/sequence", AllocationCount() - before);
    if (resumed || scheduler.WaitingCount() != kCount) {
        state.SkipWithError("a sequence ended during the run");
    }
}
BENCHMARK(SequenceFrame)->Arg(0)->Arg(1);

Sequence OneFrame() {
    // The qualifier is needed: the NextFrame(FrameClock&) helper above hides the engine's
    // awaitable of the same name.
    co_await ringside::NextFrame();
}

// A sequence started and ended every frame: frames come from the promise's pool once warm.
void SequenceStartPerFrame(benchmark::State& state) {
    FrameClock clock;
    TweenSystem tweens(clock);
    SequenceScheduler scheduler(clock, tweens);
    // Warm-up in the same order as the timed loop. The clock moves between Start and Step so that
    // the frame the sequence awaits has arrived when the scheduler looks.
    for (int i = 0; i < 4; ++i) {
        scheduler.Start(Owner(), OneFrame());
        NextFrame(clock);
        scheduler.Step();
    }
    const std::uint64_t before = AllocationCount();
    for (auto _ : state) {
        scheduler.Start(Owner(), OneFrame());
        NextFrame(clock);
        scheduler.Step();
    }
    // Report isn't used because one sequence runs per iteration here, not kCount.
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(AllocationCount() - before),
                                                        benchmark::Counter::kAvgIterations);
}
BENCHMARK(SequenceStartPerFrame);

// Prints the side-by-side ratio after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Leaves out aggregate rows such as mean and median. With repetitions, the last one
            // overwrites the earlier ones.
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                nsPerFrame_[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
    }
    // Looks the two benchmarks up by their registered names. Adding an argument or a setting that
    // extends the name would make the lookup miss, and the ratio would silently not be printed,
    // just as when a filter leaves one out. Both must also report in the same time unit.
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto ours = nsPerFrame_.find("TweenFrame");
        const auto theirs = nsPerFrame_.find("TweenyFrame");
        if (ours != nsPerFrame_.end() && theirs != nsPerFrame_.end() && ours->second > 0.0) {
            // Below 1 means the tween system steps faster than tweeny.
            GetOutputStream() << "TweenSystem / tweeny time per frame: " << ours->second / theirs->second
                              << "\n";
        }
    }

private:
    std::map<std::string, double> nsPerFrame_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // A custom reporter has to be handed to the run call, hence the explicit main.
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
