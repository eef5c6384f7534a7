#include "diagnostics/FPSMeterNative.h"

#include "platform/engine/TextLabel.h"
#include "platform/engine/World.h"

#include <string>

namespace ringside {

void FPSMeterNative::OnCreate() {
    GetWorld().SetTargetFrameRate(60);
}

void FPSMeterNative::OnFrame() {
    const double frameTime = GetWorld().Clock().UnscaledDelta;
    if (frameTime <= 0.0) {
        return; // a paused window ticks with 0 s: no rate to show
    }
    const auto fps = static_cast<long long>(1.0 / frameTime); // truncated, not rounded
    if (text) {
        text->Text = std::to_string(fps);
    }
}

} // namespace ringside
