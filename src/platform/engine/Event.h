#pragma once

#include "platform/engine/Component.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace ringside {

// A multicast event. Adding the same listener twice makes it run twice; removing removes one
// subscription (the last added). A raise calls the subscriptions that existed when it began, in
// subscription order: one removed while it runs is still called by it, one added while it runs is
// not, and nested raises follow the same rule from their own start. Raising copies nothing: removals
// during a raise only mark the subscription and the list is compacted once the outermost raise ends.
// A listener owned by a component is dropped once that component is destroyed.
template <typename... Args> class Event {
public:
    using Function = std::function<void(Args...)>;

    Event() = default;
    // A copy (a component copied from a template) takes the live subscriptions, not a raise in progress.
    Event(const Event& other) : nextToken_(other.nextToken_) { CopyEntries(other); }
    Event& operator=(const Event& other) {
        if (this != &other) {
            entries_.clear();
            nextToken_ = other.nextToken_;
            CopyEntries(other);
        }
        return *this;
    }

    // Member-function listener; its identity (object + method) is what Remove matches.
    template <typename C, typename M> void Add(C* object, void (M::*method)(Args...)) {
        Entry& entry = NewEntry();
        entry.function = [object, method](Args... args) { (object->*method)(args...); };
        entry.object = object;
        entry.method = MethodKey(method);
        entry.owner = OwnerToken(object);
        entry.owned = !entry.owner.expired();
    }

    template <typename C, typename M> void Remove(C* object, void (M::*method)(Args...)) {
        const auto key = MethodKey(method);
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            Entry& entry = **it;
            if (!entry.removed && entry.object == object && entry.method == key) {
                Drop(it);
                return;
            }
        }
    }

    // Callable listener; returns the token that removes it. With an owner it is dropped when
    // the owner is destroyed.
    int Add(Function function, const Component* owner = nullptr) {
        Entry& entry = NewEntry();
        entry.function = std::move(function);
        entry.token = nextToken_++;
        if (owner) {
            entry.owner = owner->LifetimeToken();
            entry.owned = true;
        }
        return entry.token;
    }

    void Remove(int token) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (!(*it)->removed && (*it)->token == token) {
                Drop(it);
                return;
            }
        }
    }

    void Raise(Args... args) {
        if (depth_ == 0) {
            DropExpired();
        }
        if (entries_.empty()) {
            return;
        }
        // Raises are numbered as they begin; a subscription belongs to those that began after it was
        // added and before it was removed.
        const std::uint64_t raise = raisesBegun_++;
        const std::size_t count = entries_.size();
        ++depth_;
        struct DepthGuard {
            Event* event;
            ~DepthGuard() {
                if (--event->depth_ == 0 && event->pendingRemovals_) {
                    event->Compact();
                }
            }
        } guard{this};
        for (std::size_t i = 0; i < count; ++i) {
            // Entries live behind stable pointers: adds during the call may grow the list.
            Entry* entry = entries_[i].get();
            if (entry->removed && entry->removedBefore <= raise) {
                continue;
            }
            // A listener destroyed by an earlier listener of this same raise is not called.
            if (entry->owned && entry->owner.expired()) {
                continue;
            }
            entry->function(args...);
        }
    }

    bool HasListeners() { return ListenerCount() > 0; }
    std::size_t ListenerCount() {
        if (depth_ == 0) {
            DropExpired();
        }
        return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) {
            return !e->removed && !(e->owned && e->owner.expired());
        }));
    }
    void Clear() {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (!(*it)->removed) {
                Drop(it);
            }
        }
    }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;

    struct Entry {
        Function function;
        const void* object = nullptr;
        Key method{};
        int token = 0;
        std::weak_ptr<const int> owner;
        bool owned = false;
        bool removed = false;
        std::uint64_t removedBefore = 0; // raises numbered from this one on no longer call it
    };
    using Entries = std::vector<std::unique_ptr<Entry>>;

    template <typename M> static Key MethodKey(M method) {
        static_assert(sizeof(M) <= sizeof(Key));
        Key key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    template <typename C> static std::weak_ptr<const int> OwnerToken(C* object) {
        if constexpr (std::is_base_of_v<Component, C>) {
            return object->LifetimeToken();
        } else {
            return {};
        }
    }

    void CopyEntries(const Event& other) {
        for (const auto& entry : other.entries_) {
            if (!entry->removed) {
                entries_.push_back(std::make_unique<Entry>(*entry));
            }
        }
    }

    Entry& NewEntry() {
        entries_.push_back(std::make_unique<Entry>());
        return *entries_.back();
    }

    // Outside a raise the subscription goes at once; inside one it is marked, so the running raises
    // keep their places in the list and still call it.
    void Drop(typename Entries::reverse_iterator it) {
        if (depth_ == 0) {
            entries_.erase(std::next(it).base());
            return;
        }
        (*it)->removed = true;
        (*it)->removedBefore = raisesBegun_;
        pendingRemovals_ = true;
    }

    void Compact() {
        std::erase_if(entries_, [](const auto& e) { return e->removed; });
        pendingRemovals_ = false;
    }

    void DropExpired() {
        std::erase_if(entries_, [](const auto& e) { return e->removed || (e->owned && e->owner.expired()); });
        pendingRemovals_ = false;
    }

    Entries entries_;
    int nextToken_ = 1;
    int depth_ = 0;
    bool pendingRemovals_ = false;
    std::uint64_t raisesBegun_ = 0;
};

} // namespace ringside
