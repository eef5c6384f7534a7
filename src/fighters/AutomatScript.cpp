#include "fighters/AutomatScript.h"

#include "platform/engine/SceneObject.h"

namespace ringside {

void AutomatScript::EnableAutomat(bool _value) {
    Object().SetShown(_value);
}

// The bag, its counters and the record check arrive with the punching machine itself.
void AutomatScript::Hit() {}

void AutomatScript::UpdateInfo(float, Color, float, Color, float, Color, std::int32_t _damage) {
    ShownDamage = _damage;
}

void AutomatScript::RefillCurDamage(bool) {}

} // namespace ringside
