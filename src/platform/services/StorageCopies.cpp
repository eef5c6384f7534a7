#include "platform/services/StorageCopies.h"

#include <utility>

namespace ringside {

void StorageCopies::Start() {
    running_ = writes_;
    start_(running_);
}

void StorageCopies::Written() {
    ++writes_;
    if (running_ == 0) {
        Start();
    }
}

void StorageCopies::WhenKept(std::function<void(const std::string&)> done) {
    if (kept_ >= writes_) {
        done({});
        return;
    }
    waiters_.push_back({writes_, std::move(done)});
    if (running_ == 0) {
        Start(); // the last copy failed and nothing was written since: try again
    }
}

void StorageCopies::Ended(int copy, const std::string& error) {
    running_ = 0;
    if (error.empty() && copy > kept_) {
        kept_ = copy;
    }
    // A waiter is answered by the first copy that took its write in, well or not.
    std::vector<Waiter> answered;
    for (auto it = waiters_.begin(); it != waiters_.end();) {
        if (it->Write <= copy) {
            answered.push_back(std::move(*it));
            it = waiters_.erase(it);
        } else {
            ++it;
        }
    }
    if (writes_ > copy) {
        Start(); // the writes made while this copy ran
    }
    for (Waiter& waiter : answered) {
        waiter.Done(error);
    }
}

} // namespace ringside
