/*
 * Passes each written line to the sinks and then to the callback, on the writing thread, and keeps
 * it in a bounded backlog when there is neither. All state sits in one function-local static
 * guarded by one mutex. Receivers run with that mutex released, since it is not recursive and a
 * receiver that logs would otherwise deadlock.
 */
#include "platform/engine/Log.h"

#include <deque>
#include <string>
#include <utility>

namespace ringside {

const char* LogTypeName(LogType type) {
    switch (type) {
    case LogType::Error:
        return "Error";
    case LogType::Assert:
        return "Assert";
    case LogType::Warning:
        return "Warning";
    case LogType::Log:
        return "Log";
    case LogType::Exception:
        return "Exception";
    }
    // Reached only by a number cast to LogType that matches no enumerator.
    return "Log";
}

struct Log::State {
    std::mutex mutex;
    Callback callback;
    // Zero marks an empty slot; real tokens start at 1 and are shared between the callback and the
    // sinks.
    int callbackToken = 0;
    int nextToken = 1;
    std::vector<std::pair<int, Sink>> sinks;
    Clock clock;
    std::deque<LogLine> backlog;
    std::size_t dropped = 0; // backlog lines pushed out by newer ones
};

Log::State& Log::Shared() {
    static State state;
    return state;
}

void Log::Write(LogType type, std::string_view message) {
    State& s = Shared();
    Callback callback;
    std::vector<std::pair<int, Sink>> sinks;
    Clock clock;
    {
        // Copies are taken so a receiver may write to the log or change the receivers.
        std::lock_guard lock(s.mutex);
        callback = s.callback;
        sinks = s.sinks;
        clock = s.clock;
    }
    // The clock is also called outside the lock, and once per line, so every receiver sees the
    // same stamps.
    LogLine line{type, std::string(message), clock ? clock() : 0.0, std::chrono::system_clock::now()};
    for (auto& [token, sink] : sinks) {
        sink(line);
    }
    if (callback) {
        callback(line.Message, std::string(), type);
    }
    // Judged by the copies taken above, so a line is kept only if nobody was handed it. The 257th
    // kept line pushes out the oldest.
    if (sinks.empty() && !callback) {
        std::lock_guard lock(s.mutex);
        s.backlog.push_back(std::move(line));
        if (s.backlog.size() > BacklogLines) {
            s.backlog.pop_front();
            ++s.dropped;
        }
    }
}

std::vector<LogLine> Log::Backlog() {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    std::vector<LogLine> lines;
    lines.reserve(s.backlog.size() + 1);
    // Lines are dropped only from a full backlog and Reset clears both together, so front() is
    // valid here. After 300 unreceived lines this returns the note for 44 dropped ones plus the
    // last 256.
    if (s.dropped > 0) {
        LogLine note{LogType::Warning, "log: " + std::to_string(s.dropped) + " earlier lines were not kept",
                     s.backlog.front().GameTime, s.backlog.front().WallTime};
        lines.push_back(std::move(note));
    }
    lines.insert(lines.end(), s.backlog.begin(), s.backlog.end());
    return lines;
}

int Log::SetCallback(Callback callback) {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.callback = std::move(callback);
    s.callbackToken = s.nextToken++;
    return s.callbackToken;
}

void Log::ClearCallback(int token) {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    // If owner 1 was replaced by owner 2, a late ClearCallback(1) finds token 2 and leaves the new
    // callback alone.
    if (s.callbackToken == token) {
        s.callback = nullptr;
        s.callbackToken = 0;
    }
}

int Log::AddSink(Sink sink) {
    // The backlog is delivered before the sink is listed, so its lines come first and in order.
    for (const LogLine& line : Backlog()) {
        sink(line);
    }
    // Locked only now because Backlog takes the same mutex. The backlog is not emptied, so a later
    // sink gets those lines too.
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    const int token = s.nextToken++;
    s.sinks.emplace_back(token, std::move(sink));
    return token;
}

void Log::RemoveSink(int token) {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [token](const auto& entry) { return entry.first == token; });
}

void Log::SetClock(Clock clock) {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.clock = std::move(clock);
}

// The token counter keeps running, so a token from before the reset cannot remove a receiver added
// after it.
void Log::Reset() {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.callback = nullptr;
    s.callbackToken = 0;
    s.sinks.clear();
    s.clock = nullptr;
    s.backlog.clear();
    s.dropped = 0;
}

} // namespace ringside
