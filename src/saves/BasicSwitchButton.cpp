/*
 * Shows one of two objects according to Condition, which a derived switch overrides to report its
 * own setting.
 */
#include "saves/BasicSwitchButton.h"

#include "platform/engine/SceneObject.h"

namespace ringside {

void BasicSwitchButton::OnCreate() {
    SetEnable(Condition());
}

bool BasicSwitchButton::Condition() {
    return true;
}

void BasicSwitchButton::SetEnable(bool _value) {
    ObjectEnable->SetShown(_value);
    ObjectDisable->SetShown(!_value);
}

} // namespace ringside
