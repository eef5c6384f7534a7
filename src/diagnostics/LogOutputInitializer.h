#pragma once

#include "platform/engine/Component.h"

namespace ringside {

// Sets the log relay and the log console up from a scene.
class LogOutputInitializer : public Component {
protected:
    void OnCreate() override;
};

} // namespace ringside
