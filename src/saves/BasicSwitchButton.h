#pragma once

#include "platform/engine/Component.h"

namespace ringside {

class SceneObject;

// A button with two looks, one for a setting that is on and one for off, of which exactly one is
// shown. It stores nothing: the derived switches ask the save store to flip their setting and
// follow the store's change events.
class BasicSwitchButton : public Component {
public:
    SceneObject* ObjectEnable = nullptr;  // shown while the setting is on
    SceneObject* ObjectDisable = nullptr; // shown while it is off

    // Shows the look of the current condition.
    void OnCreate() override;
    virtual bool Condition();

    void SetEnable(bool _value);
};

} // namespace ringside
