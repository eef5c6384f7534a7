#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ringside {

// Copies of a data folder kept in memory to a slower, asynchronous storage (the browser's IndexedDB):
// each durable write asks for a copy, a write made while one runs is taken by one more copy started
// when it ends, and a write counts as kept only once a copy that started after it has ended well.
class StorageCopies {
public:
    // Starts copy number `copy`; its end is reported through Ended.
    using StartCopy = std::function<void(int copy)>;
    explicit StorageCopies(StartCopy start) : start_(std::move(start)) {}

    // A durable write happened.
    void Written();
    // `done` runs once everything written before this call has been kept (empty text) or the copy that
    // took it in failed (what failed); at once when nothing is waiting. After a failed copy it starts
    // another one.
    void WhenKept(std::function<void(const std::string& error)> done);
    // Copy `copy` ended, well (empty error) or not.
    void Ended(int copy, const std::string& error);

    bool Copying() const { return running_ != 0; }

private:
    struct Waiter {
        int Write; // the write it waits for
        std::function<void(const std::string&)> Done;
    };
    void Start();

    StartCopy start_;
    int writes_ = 0;  // writes so far
    int running_ = 0; // the last write the running copy takes in; 0 when none runs
    int kept_ = 0;    // every write up to this one is kept
    std::vector<Waiter> waiters_;
};

} // namespace ringside
