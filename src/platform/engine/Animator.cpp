#include "platform/engine/Animator.h"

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

void Animator::Advance(double) {}

} // namespace ringside
