#pragma once

#include "platform/engine/Component.h"

namespace ringside {

class TextLabel;

// Shows the current frame rate, from the real (unscaled) frame time.
class FPSMeterNative : public Component {
public:
    TextLabel* text = nullptr; // may be absent

protected:
    void OnCreate() override;
    void OnFrame() override;
};

} // namespace ringside
