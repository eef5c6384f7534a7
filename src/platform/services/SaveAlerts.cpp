/*
 * Keeps one process-wide record of alerts about stored files and passes them to a listener. Raise
 * logs an alert and files it; SaveSucceeded removes the failures of a file once it saves again.
 * Readers can poll Version and take a new copy from Current when the number moves.
 */
#include "platform/services/SaveAlerts.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <utility>

namespace ringside {
namespace {

struct State {
    std::vector<SaveAlert> alerts; // moved aside, recovered, and the first failure of each run
    std::vector<SaveAlert> failing; // the latest failure per file whose last save failed
    int failedSaves = 0;
    int version = 0;
    std::function<void(const SaveAlert&)> listener;
};

State& Shared() {
    static State state;
    return state;
}

} // namespace

void SaveAlerts::Raise(SaveAlert alert) {
    State& s = Shared();
    Log::Error(alert.Message);
    // Moves even for a repeated failure, because Current returns the entry replaced below.
    ++s.version;
    if (alert.Kind == SaveAlertKind::SaveFailed) {
        ++s.failedSaves;
        const auto it = std::find_if(s.failing.begin(), s.failing.end(),
                                     [&](const SaveAlert& a) { return a.File == alert.File; });
        if (it != s.failing.end()) {
            *it = std::move(alert); // the same run of failures: counted, not told again
            return;
        }
        s.failing.push_back(alert);
    }
    // Only the first save failure of a run gets here, so this list may hold an older Errno and
    // Message than failing does.
    s.alerts.push_back(alert);
    if (s.listener) {
        s.listener(alert);
    }
}

void SaveAlerts::SaveSucceeded(const std::string& file) {
    State& s = Shared();
    if (std::erase_if(s.failing, [&](const SaveAlert& a) { return a.File == file; }) > 0) {
        // The alert goes too, so a listener set later is not told of a failure that is over.
        std::erase_if(s.alerts, [&](const SaveAlert& a) {
            return a.Kind == SaveAlertKind::SaveFailed && a.File == file;
        });
        ++s.version;
        Log::Info("saves of " + file + " succeed again");
    }
}

void SaveAlerts::SetListener(std::function<void(const SaveAlert&)> listener) {
    State& s = Shared();
    s.listener = std::move(listener);
    if (s.listener) {
        for (const SaveAlert& alert : s.alerts) {
            s.listener(alert);
        }
    }
}

std::vector<SaveAlert> SaveAlerts::Current() {
    State& s = Shared();
    std::vector<SaveAlert> current;
    for (const SaveAlert& alert : s.alerts) {
        if (alert.Kind != SaveAlertKind::SaveFailed) {
            current.push_back(alert);
        }
    }
    // Adds the latest failure of each file in place of the first one, which the loop skipped.
    current.insert(current.end(), s.failing.begin(), s.failing.end());
    return current;
}

int SaveAlerts::Version() {
    return Shared().version;
}

int SaveAlerts::FailedSaves() {
    return Shared().failedSaves;
}

std::vector<SaveAlert> SaveAlerts::Unsaved() {
    return Shared().failing;
}

void SaveAlerts::Reset() {
    State& s = Shared();
    const int version = s.version;
    s = State();
    // Carrying the number on lets a reader that remembers an earlier version notice the reset.
    s.version = version + 1;
}

} // namespace ringside
