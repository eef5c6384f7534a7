#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace ringside {

// Severity of a log line; the numbers are part of the log's contract.
enum class LogType : int { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType type);

// One line as written, with the stamps it got when it was written.
struct LogLine {
    LogType Type = LogType::Log;
    std::string Message;
    double GameTime = 0.0; // seconds of the game clock (0 before the clock is set)
    std::chrono::system_clock::time_point WallTime;
};

// The process-wide log. Any thread may write; receivers are called on the writing thread.
// There is one callback slot (whoever registers last owns it) and, apart from it, sinks that
// the app adds (the --log printer) so the game's handlers can take the slot without silencing them.
// Lines written while nobody receives them (start-up, before the printer and the console exist)
// are kept, up to BacklogLines, and handed to every sink as it is added and to the console.
class Log {
public:
    using Callback =
        std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;
    using Sink = std::function<void(const LogLine& line)>;
    using Clock = std::function<double()>;

    static void Write(LogType type, std::string_view message);
    static void Info(std::string_view message) { Write(LogType::Log, message); }
    static void Warning(std::string_view message) { Write(LogType::Warning, message); }
    static void Error(std::string_view message) { Write(LogType::Error, message); }

    // Replaces the single callback slot; returns a token that ClearCallback accepts, so a
    // destroyed owner only clears the slot if it still owns it.
    static int SetCallback(Callback callback);
    static void ClearCallback(int token);

    // The new sink first receives the kept backlog, in order, then every line as it is written.
    static int AddSink(Sink sink);
    static void RemoveSink(int token);

    // The lines nobody received, oldest first; a first line says how many older ones were dropped.
    static std::vector<LogLine> Backlog();

    // The game clock that stamps lines (the app sets the world's); empty: stamped 0.
    static void SetClock(Clock clock);

    // Drops the callback, every sink, the clock and the backlog (tests get a clean slate).
    static void Reset();

    static constexpr std::size_t BacklogLines = 256;

private:
    struct State;
    static State& Shared();
};

} // namespace ringside
