#include "platform/engine/Log.h"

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
    return "Log";
}

struct Log::State {
    std::mutex mutex;
    Callback callback;
    int callbackToken = 0;
    int nextToken = 1;
    std::vector<std::pair<int, Sink>> sinks;
};

Log::State& Log::Shared() {
    static State state;
    return state;
}

void Log::Write(LogType type, std::string_view message) {
    State& s = Shared();
    Callback callback;
    std::vector<std::pair<int, Sink>> sinks;
    {
        // Copies are taken so a receiver may write to the log or change the receivers.
        std::lock_guard lock(s.mutex);
        callback = s.callback;
        sinks = s.sinks;
    }
    const std::string text(message);
    for (auto& [token, sink] : sinks) {
        sink(text, type);
    }
    if (callback) {
        callback(text, std::string(), type);
    }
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
    if (s.callbackToken == token) {
        s.callback = nullptr;
        s.callbackToken = 0;
    }
}

int Log::AddSink(Sink sink) {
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

void Log::Reset() {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.callback = nullptr;
    s.callbackToken = 0;
    s.sinks.clear();
}

} // namespace ringside
