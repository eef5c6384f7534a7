#pragma once

#include "platform/engine/Event.h"
#include "platform/engine/Log.h"

#include <mutex>
#include <string>

namespace ringside {

// An event of the log-callback shape that may be raised from any thread. Listeners run under one
// lock, so once Remove returns no other thread is still inside the removed listener.
class LogMessageEvent {
public:
    using Function = Event<const std::string&, const std::string&, LogType>::Function;

    int Add(Function function, const Component* owner = nullptr) {
        std::lock_guard lock(mutex_);
        return event_.Add(std::move(function), owner);
    }
    void Remove(int token) {
        std::lock_guard lock(mutex_);
        event_.Remove(token);
    }
    void Raise(const std::string& message, const std::string& stackTrace, LogType type) {
        std::lock_guard lock(mutex_);
        event_.Raise(message, stackTrace, type);
    }
    bool HasListeners() {
        std::lock_guard lock(mutex_);
        return event_.HasListeners();
    }

private:
    std::recursive_mutex mutex_; // a listener may log, which raises again on the same thread
    Event<const std::string&, const std::string&, LogType> event_;
};

} // namespace ringside
