// Whole fights played headless through the real scenes and the autoplay bot, as `ringside --headless
// --autoplay SKILL` plays them, with the data folder on a disk (/var/tmp, or RINGSIDE_BENCH_DATA_DIR;
// never a memory file system), so the saves' flushes cost what they cost a player: time per frame
// (wall, which holds the waits for the disk, and CPU), flushes per frame, heap allocations per frame
// over the whole run and in frames that create nothing (no log line, no new object, component, tween
// or sequence), whole-scene component scans and name lookups per frame, physics steps per frame, the
// frames over 200 us per run and the time they hold; and the physics step of two knocked-out fighters
// on their own, in steps per second.
#include "app/App.h"
#include "platform/engine/Log.h"
#include "platform/engine/ModelAsset.h"
#include "platform/engine/PhysicsWorld.h"
#include "platform/engine/RigidBody.h"
#include "platform/engine/World.h"
#include "platform/services/DurableFile.h"
#include "scenes/FighterModelBuilder.h"

#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace ringside;

constexpr int kFights = 2;
// A frame longer than this counts as slow.
constexpr double kSlowFrameSeconds = 200e-6;

constexpr long kTmpfsMagic = 0x01021994;

// Where the runs keep their data: a folder on a disk, so the flushes cost what they cost a player.
// Empty with the reason in `error` when the folder is on a memory file system.
std::filesystem::path DataRoot(std::string& error) {
    const char* chosen = std::getenv("RINGSIDE_BENCH_DATA_DIR");
    const std::filesystem::path root = chosen != nullptr && chosen[0] != '\0' ? chosen : "/var/tmp";
    struct statfs info {};
    if (::statfs(root.c_str(), &info) != 0) {
        error = root.string() + " cannot be examined: " + std::strerror(errno);
        return {};
    }
    if (static_cast<long>(info.f_type) == kTmpfsMagic) {
        error = root.string() +
                " is a memory file system (tmpfs); set RINGSIDE_BENCH_DATA_DIR to a folder on a disk";
        return {};
    }
    return root;
}

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// What the engine has made or looked up so far; a frame that changes none of the first four is quiet.
struct Marks {
    std::uint64_t LogLines = 0;
    std::uint64_t Created = 0;
    std::uint64_t Tweens = 0;
    std::uint64_t Sequences = 0;
    std::uint64_t Scans = 0;
    std::uint64_t Lookups = 0;
    std::uint64_t PhysicsSteps = 0;
    std::uint64_t Flushes = 0;
    std::uint64_t Allocations = 0;
    double Wall = 0.0;
    double Cpu = 0.0;
};

struct Totals {
    std::uint64_t Frames = 0;
    std::uint64_t QuietFrames = 0;
    std::uint64_t Allocations = 0;
    std::uint64_t QuietAllocations = 0;
    std::uint64_t Scans = 0;
    std::uint64_t Lookups = 0;
    std::uint64_t PhysicsSteps = 0;
    std::uint64_t Flushes = 0;
    double Wall = 0.0;
    double Cpu = 0.0;
    std::vector<double> FrameWall;
};

// With RINGSIDE_TRACE_QUIET_ALLOCATIONS set, the call stacks of the allocations made in the first
// quiet frames that allocate are written to stderr (resolve them with addr2line); set to "all", those
// of every frame that allocates, quiet or not (the first 256 allocations of each frame).
constexpr int kTracedQuietFrames = 40;

void Fights(benchmark::State& state, const char* skill) {
    const char* traceSetting = std::getenv("RINGSIDE_TRACE_QUIET_ALLOCATIONS");
    const bool trace = traceSetting != nullptr;
    const bool traceAll = trace && std::strcmp(traceSetting, "all") == 0;
    int tracedFrames = 0;
    TraceAllocations(trace);
    std::uint64_t logLines = 0;
    const int sink = Log::AddSink([&logLines](const LogLine&) { ++logLines; });
    Totals totals;
    totals.FrameWall.reserve(1 << 20);
    int status = 0;
    std::uint64_t seed = 1;
    std::string rootError;
    const std::filesystem::path root = DataRoot(rootError);
    if (root.empty()) {
        Log::RemoveSink(sink);
        TraceAllocations(false);
        state.SkipWithError(rootError.c_str());
        return;
    }
    for (auto _ : state) {
        const std::filesystem::path folder = root / ("ringside-fightbench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const std::string seedText = std::to_string(seed++);
        const std::string fights = std::to_string(kFights);
        const std::string dir = folder.string();
        std::vector<std::string> args{"ringside", "--headless", "--autoplay", skill,
                                      "--ads",    "finish",     "--fights",   fights,
                                      "--seed",   seedText,     "--data-dir", dir};
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        Marks last;
        auto mark = [&](World& world) {
            Marks m;
            m.LogLines = logLines;
            m.Created = world.CreationCount();
            m.Tweens = world.Tweens().CreatedCount();
            m.Sequences = world.Sequences().StartedCount();
            m.Scans = world.ComponentScans();
            m.Lookups = world.NameLookups();
            m.PhysicsSteps = world.PhysicsSteps();
            m.Flushes = DurableFile::Flushes();
            m.Allocations = AllocationCount();
            m.Wall = Seconds(CLOCK_MONOTONIC);
            m.Cpu = Seconds(CLOCK_THREAD_CPUTIME_ID);
            return m;
        };
        RunWatcher watcher;
        watcher.Started = [&](World& world) {
            ClearTracedAllocations(); // what start-up allocated is not the first frame's
            last = mark(world);
        };
        watcher.FrameDone = [&](World& world) {
            const Marks now = mark(world);
            const std::uint64_t allocations = now.Allocations - last.Allocations;
            const bool quiet = now.LogLines == last.LogLines && now.Created == last.Created &&
                               now.Tweens == last.Tweens && now.Sequences == last.Sequences;
            ++totals.Frames;
            totals.Allocations += allocations;
            if (quiet) {
                ++totals.QuietFrames;
                totals.QuietAllocations += allocations;
            }
            if (allocations > 0 && (traceAll || (trace && quiet && tracedFrames < kTracedQuietFrames))) {
                ++tracedFrames;
                std::fprintf(stderr, "%s frame %llu: %llu allocations\n", quiet ? "quiet" : "busy",
                             static_cast<unsigned long long>(totals.Frames),
                             static_cast<unsigned long long>(allocations));
                PrintTracedAllocations(stderr);
            }
            totals.Scans += now.Scans - last.Scans;
            totals.Lookups += now.Lookups - last.Lookups;
            totals.PhysicsSteps += now.PhysicsSteps - last.PhysicsSteps;
            totals.Flushes += now.Flushes - last.Flushes;
            totals.Wall += now.Wall - last.Wall;
            totals.Cpu += now.Cpu - last.Cpu;
            if (totals.FrameWall.size() < totals.FrameWall.capacity()) {
                totals.FrameWall.push_back(now.Wall - last.Wall);
            }
            // The watcher's own reads allocate nothing; start the next frame's count after them.
            ClearTracedAllocations();
            last = mark(world);
        };
        status = std::max(status, RunApp(static_cast<int>(argv.size()), argv.data(), &watcher));
        std::filesystem::remove_all(folder);
    }
    Log::RemoveSink(sink);
    TraceAllocations(false);
    if (status != 0 || totals.Frames == 0) {
        state.SkipWithError("the run failed");
        return;
    }
    const double frames = static_cast<double>(totals.Frames);
    std::sort(totals.FrameWall.begin(), totals.FrameWall.end());
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
    // Wall time holds the waits for the disk that CPU time leaves out.
    state.counters["wall_us/frame"] = totals.Wall * 1e6 / frames;
    state.counters["cpu_us/frame"] = totals.Cpu * 1e6 / frames;
    state.counters["median_us/frame"] = totals.FrameWall[totals.FrameWall.size() / 2] * 1e6;
    state.counters["flushes/frame"] = static_cast<double>(totals.Flushes) / frames;
    // The long frames (a scene build, a save written to disk): how many per run and the time they hold.
    std::size_t slow = 0;
    double slowSeconds = 0.0;
    for (auto it = totals.FrameWall.rbegin(); it != totals.FrameWall.rend() && *it > kSlowFrameSeconds;
         ++it) {
        ++slow;
        slowSeconds += *it;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["slow_frames/run"] = static_cast<double>(slow) / runs;
    state.counters["slow_ms/run"] = slowSeconds * 1e3 / runs;
    state.counters["slow_share"] = totals.Wall > 0.0 ? slowSeconds / totals.Wall : 0.0;
    state.counters["allocs/frame"] = static_cast<double>(totals.Allocations) / frames;
    state.counters["quiet_frames"] = static_cast<double>(totals.QuietFrames) / frames;
    state.counters["allocs/quiet_frame"] = totals.QuietFrames ? static_cast<double>(totals.QuietAllocations) /
                                                                    static_cast<double>(totals.QuietFrames)
                                                              : 0.0;
    state.counters["scans/frame"] = static_cast<double>(totals.Scans) / frames;
    state.counters["lookups/frame"] = static_cast<double>(totals.Lookups) / frames;
    state.counters["physics_steps/frame"] = static_cast<double>(totals.PhysicsSteps) / frames;
}
BENCHMARK_CAPTURE(Fights, perfect, "perfect")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Fights, normal, "normal")->Unit(benchmark::kMillisecond)->Iterations(3);

// Two shipped fighter models on a floor, knocked out and falling: the physics step alone.
void KnockedOutPhysicsStep(benchmark::State& state) {
    ModelAsset asset;
    if (std::string error = ModelAsset::Load(RINGSIDE_ASSETS_DIR "/fighters/fighter_model.json", asset);
        !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    World world;
    PhysicsWorld physics(world);
    SceneObject* floor = world.CreateObject("Floor");
    floor->GetTransform().LocalPosition = Vector3{0.0f, -0.5f, 0.0f};
    floor->AddComponent<Collider>()->Size = {20.0f, 1.0f, 20.0f};
    std::vector<RigidBody*> bodies;
    for (float x : {-1.0f, 1.0f}) {
        SceneObject* model = world.CreateObject("Fighter");
        model->GetTransform().LocalPosition = Vector3{x, 0.0f, 0.0f};
        const FighterModelParts parts = BuildFighterModel(world, *model, asset);
        bodies.insert(bodies.end(), parts.RigidBodies.begin(), parts.RigidBodies.end());
    }
    world.Tick(1.0 / 60.0);
    for (RigidBody* body : bodies) {
        body->IsKinematic = false;
    }
    const std::uint64_t scans = world.ComponentScans();
    const std::uint64_t before = AllocationCount();
    for (auto _ : state) {
        physics.Step(0.02);
    }
    state.counters["steps/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocs/step"] = benchmark::Counter(static_cast<double>(AllocationCount() - before),
                                                       benchmark::Counter::kAvgIterations);
    state.counters["scans/step"] = benchmark::Counter(static_cast<double>(world.ComponentScans() - scans),
                                                      benchmark::Counter::kAvgIterations);
    state.counters["bodies"] = static_cast<double>(physics.BodyCount());
}
// A fixed number of steps: every run times the same 20 s of falling and lying still, so runs compare.
BENCHMARK(KnockedOutPhysicsStep)->Unit(benchmark::kMicrosecond)->Iterations(1000);

} // namespace

BENCHMARK_MAIN();
