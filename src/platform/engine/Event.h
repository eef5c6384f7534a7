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
// A listener owned by a component is dropped once that component is destroyed. Subscriptions that
// were removed are kept for reuse, and a member-function listener needs no function object: once
// warm, adding and removing listeners allocates nothing.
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
        entry.member = &CallMember<C, M>;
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
            if (entry->member) {
                entry->member(entry->object, entry->method, args...);
            } else {
                entry->function(args...);
            }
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
        Function function;                                          // a callable listener,
        void (*member)(const void*, const Key&, Args...) = nullptr; // or a member function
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

    template <typename C, typename M> static void CallMember(const void* object, const Key& key, Args... args) {
        void (M::*method)(Args...);
        std::memcpy(&method, key.data(), sizeof method);
        (static_cast<C*>(const_cast<void*>(object))->*method)(args...);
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
        if (spare_.empty()) {
            entries_.push_back(std::make_unique<Entry>());
        } else {
            entries_.push_back(std::move(spare_.back()));
            spare_.pop_back();
        }
        return *entries_.back();
    }

    // A subscription that leaves lets go of its listener now and keeps its room for the next one.
    void Recycle(std::unique_ptr<Entry> entry) {
        *entry = Entry{};
        spare_.push_back(std::move(entry));
    }

    template <typename Pred> void RecycleIf(Pred gone) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (gone(*entries_[i])) {
                Recycle(std::move(entries_[i]));
            } else {
                if (kept != i) {
                    entries_[kept] = std::move(entries_[i]);
                }
                ++kept;
            }
        }
        entries_.resize(kept);
    }

    // Outside a raise the subscription goes at once; inside one it is marked, so the running raises
    // keep their places in the list and still call it.
    void Drop(typename Entries::reverse_iterator it) {
        if (depth_ == 0) {
            const auto at = std::next(it).base();
            Recycle(std::move(*at));
            entries_.erase(at);
            return;
        }
        (*it)->removed = true;
        (*it)->removedBefore = raisesBegun_;
        pendingRemovals_ = true;
    }

    void Compact() {
        RecycleIf([](const Entry& e) { return e.removed; });
        pendingRemovals_ = false;
    }

    void DropExpired() {
        RecycleIf([](const Entry& e) { return e.removed || (e.owned && e.owner.expired()); });
        pendingRemovals_ = false;
    }

    Entries entries_;
    Entries spare_; // removed subscriptions, kept for reuse
    int nextToken_ = 1;
    int depth_ = 0;
    bool pendingRemovals_ = false;
    std::uint64_t raisesBegun_ = 0;
};

} // namespace ringside
