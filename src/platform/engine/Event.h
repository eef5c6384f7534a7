#pragma once

#include "platform/engine/Component.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace ringside {

// A multicast event. Adding the same listener twice makes it run twice; removing removes one
// subscription (the last added). Raising calls a snapshot of the list in subscription order, so
// listeners may add or remove subscriptions while it runs. A listener owned by a component is
// dropped once that component is destroyed.
template <typename... Args> class Event {
public:
    using Function = std::function<void(Args...)>;

    // Member-function listener; its identity (object + method) is what Remove matches.
    template <typename C, typename M> void Add(C* object, void (M::*method)(Args...)) {
        Entry entry;
        entry.function = [object, method](Args... args) { (object->*method)(args...); };
        entry.object = object;
        entry.method = MethodKey(method);
        entry.owner = OwnerToken(object);
        entry.owned = !entry.owner.expired();
        entries_.push_back(std::move(entry));
    }

    template <typename C, typename M> void Remove(C* object, void (M::*method)(Args...)) {
        const auto key = MethodKey(method);
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (it->object == object && it->method == key) {
                entries_.erase(std::next(it).base());
                return;
            }
        }
    }

    // Callable listener; returns the token that removes it. With an owner it is dropped when
    // the owner is destroyed.
    int Add(Function function, const Component* owner = nullptr) {
        Entry entry;
        entry.function = std::move(function);
        entry.token = nextToken_++;
        if (owner) {
            entry.owner = owner->LifetimeToken();
            entry.owned = true;
        }
        entries_.push_back(std::move(entry));
        return entries_.back().token;
    }

    void Remove(int token) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (it->token == token) {
                entries_.erase(std::next(it).base());
                return;
            }
        }
    }

    void Raise(Args... args) {
        DropExpired();
        if (entries_.empty()) {
            return;
        }
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& entry : snapshot) {
            // A listener destroyed by an earlier listener of this same raise is not called.
            if (entry.owned && entry.owner.expired()) {
                continue;
            }
            entry.function(args...);
        }
    }

    bool HasListeners() {
        DropExpired();
        return !entries_.empty();
    }
    std::size_t ListenerCount() {
        DropExpired();
        return entries_.size();
    }
    void Clear() { entries_.clear(); }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;

    struct Entry {
        Function function;
        const void* object = nullptr;
        Key method{};
        int token = 0;
        std::weak_ptr<const int> owner;
        bool owned = false;
    };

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

    void DropExpired() {
        std::erase_if(entries_, [](const Entry& e) { return e.owned && e.owner.expired(); });
    }

    std::vector<Entry> entries_;
    int nextToken_ = 1;
};

} // namespace ringside
