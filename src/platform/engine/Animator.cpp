#include "platform/engine/Animator.h"

#include <vector>

namespace ringside {

namespace {
template <typename Map, typename T> T Read(const Map& map, std::string_view name, T fallback) {
    auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
}
} // namespace

int Animator::GetInteger(std::string_view name) const {
    return Read(integers_, name, 0);
}
bool Animator::GetBool(std::string_view name) const {
    return Read(bools_, name, false);
}
float Animator::GetFloat(std::string_view name) const {
    return Read(floats_, name, 0.0f);
}
bool Animator::IsTriggerSet(std::string_view name) const {
    return Read(triggers_, name, false);
}

void Animator::AddEventHandler(std::string name, EventHandler handler, const Component* owner) {
    Handler entry{std::move(handler), {}, owner != nullptr};
    if (owner) {
        entry.Owner = owner->LifetimeToken();
    }
    handlers_.emplace(std::move(name), std::move(entry));
}

void Animator::FireEvent(std::string_view name, int argument) {
    auto [begin, end] = handlers_.equal_range(name);
    std::vector<EventHandler> calls;
    for (auto it = begin; it != end; ++it) {
        if (!it->second.Owned || !it->second.Owner.expired()) {
            calls.push_back(it->second.Function);
        }
    }
    for (auto& call : calls) {
        call(argument);
    }
}

void Animator::Advance(double) {}

} // namespace ringside
