#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace ringside {

// Severity of a log line; the numbers are part of the log's contract.
enum class LogType : int { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType type);

// The process-wide log. Any thread may write; receivers are called on the writing thread.
// There is one callback slot (whoever registers last owns it) and, apart from it, sinks that
// the app adds (the --log printer) so the game's handlers can take the slot without silencing them.
class Log {
public:
    using Callback =
        std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;
    using Sink = std::function<void(const std::string& message, LogType type)>;

    static void Write(LogType type, std::string_view message);
    static void Info(std::string_view message) { Write(LogType::Log, message); }
    static void Warning(std::string_view message) { Write(LogType::Warning, message); }
    static void Error(std::string_view message) { Write(LogType::Error, message); }

    // Replaces the single callback slot; returns a token that ClearCallback accepts, so a
    // destroyed owner only clears the slot if it still owns it.
    static int SetCallback(Callback callback);
    static void ClearCallback(int token);

    static int AddSink(Sink sink);
    static void RemoveSink(int token);

    // Drops the callback and every sink (tests get a clean slate).
    static void Reset();

private:
    struct State;
    static State& Shared();
};

} // namespace ringside
