// Durable writes per second: the progress store against SQLite doing the same single-row upsert
// (WAL journal, synchronous=FULL), in the same temporary folder, in the same run.
#include "platform/services/Settings.h"
#include "platform/services/TamperStore.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace ringside {
namespace {

// Empty until main fills it, which has to happen before a benchmark runs: with an empty folder the
// store's path would be /store at the root.
std::string& BenchFolder() {
    static std::string folder;
    return folder;
}

// Rates of the last run of each benchmark, for the ratio printed at the end.
double storeRate = 0.0;
// Stays zero while the SQLite benchmark has not run, for instance under a filter, and main then
// leaves out the ratio.
double sqliteRate = 0.0;

// Call it once the loop has ended: 1000 iterations in 2 s give 500. An elapsed time of zero gives
// 0 instead of a division by zero.
double RatePerSecond(const benchmark::State& state, std::chrono::steady_clock::time_point started) {
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    return elapsed.count() > 0 ? static_cast<double>(state.iterations()) / elapsed.count() : 0.0;
}

// Each variant has its own subfolder, so the long text of the large store never ends up in the
// small one.
void StoreSetInt(benchmark::State& state, bool largeStore) {
    const std::string folder = BenchFolder() + (largeStore ? "/store-large" : "/store");
    std::filesystem::create_directories(folder);
    Settings settings;
    TamperStore store;
    if (const std::string error = settings.Load(folder); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (const std::string error = store.Open(settings); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (largeStore) {
        // Slots of more than one sector: still one slot written in place and one flush per save.
        store.SetText("UserName", std::string(600, 'n'));
        // Saved before the clock starts, so the first timed flush does not carry the long text.
        store.Flush();
    }
    // The library may call this function several times on the same folder. Counting on from the
    // stored value, say 100, makes the first write 101, a real change.
    std::int32_t value = store.GetInt("Coins");
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // One change and its save, as a frame that changes one value makes it.
        if (!store.SetInt("Coins", ++value) || !store.Flush()) {
            state.SkipWithError("store write failed");
            return;
        }
    }
    state.counters["writes_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Only the small store enters the ratio, as its counterpart is a single small row.
    if (!largeStore) {
        storeRate = RatePerSecond(state, started);
    }
}

void BM_StoreSetInt(benchmark::State& state) {
    StoreSetInt(state, false);
}

void BM_StoreSetIntWholeFileRewrite(benchmark::State& state) {
    StoreSetInt(state, true);
}

void BM_SqliteUpsert(benchmark::State& state) {
    const std::string path = BenchFolder() + "/bench.sqlite";
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        state.SkipWithError("cannot open the SQLite database");
        // SQLite usually hands back a handle even when opening fails, and it must be closed too.
        sqlite3_close(db);
        return;
    }
    // The table may be there already from an earlier call on the same file, hence IF NOT EXISTS.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                 "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value INTEGER) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    // Prepared once, so parsing stays out of the loop. With no explicit transaction, each step
    // commits on its own, which makes one iteration one durable write.
    sqlite3_prepare_v2(db,
                       "INSERT INTO kv(key, value) VALUES('Coins', ?1) "
                       "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                       -1, &upsert, nullptr);
    int value = 0;
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        sqlite3_bind_int(upsert, 1, ++value);
        if (sqlite3_step(upsert) != SQLITE_DONE) {
            state.SkipWithError(sqlite3_errmsg(db));
            // Breaks rather than returns, so the statement and the connection are still released
            // below.
            break;
        }
        // A stepped statement must be reset before the next bind, which SQLite would otherwise
        // refuse.
        sqlite3_reset(upsert);
    }
    // The statement goes first: sqlite3_close refuses a connection that still has one.
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    state.counters["writes_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    sqliteRate = RatePerSecond(state, started);
}

} // namespace
} // namespace ringside

// Wall-clock time: the cost is waiting for the disk, not CPU.
BENCHMARK(ringside::BM_StoreSetInt)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(ringside::BM_SqliteUpsert)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(ringside::BM_StoreSetIntWholeFileRewrite)->UseRealTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    const char* base = std::getenv("TMPDIR");
    // mkdtemp replaces the six X in place, so this must be a writable string; afterwards it holds
    // the real path.
    std::string pattern =
        std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/ringside-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    ringside::BenchFolder() = pattern;
    ::unsetenv("RINGSIDE_STORE_KEY");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (ringside::storeRate > 0 && ringside::sqliteRate > 0) {
        std::printf("durable writes per second: store %.0f, SQLite %.0f; store / SQLite = %.2f\n",
                    ringside::storeRate, ringside::sqliteRate, ringside::storeRate / ringside::sqliteRate);
    }
    std::error_code ec;
    // The error_code overload does not throw on a failed removal, so finished measurements still
    // exit with 0.
    std::filesystem::remove_all(pattern, ec);
    return 0;
}
