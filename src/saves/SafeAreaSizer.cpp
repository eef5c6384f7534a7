#include "saves/SafeAreaSizer.h"

#include "platform/engine/RectTransform.h"
#include "platform/engine/World.h"

#include <cmath>

namespace ringside {
namespace {

// From 9:18.6 up (1080 x 2232 rounds to 2.07) the top of the screen holds a notch.
constexpr float kTallScreenAspect = 2.07f;

} // namespace

void SafeAreaSizer::OnCreate() {
    const World& world = GetWorld();
    const float aspect = static_cast<float>(world.ScreenHeight()) / static_cast<float>(world.ScreenWidth());
    // To the nearest hundredth with halves to even: rint follows the default rounding mode.
    ScreenAspect = static_cast<float>(std::rint(static_cast<double>(aspect) * 100.0) / 100.0);
    SetTop(static_cast<float>(ScreenAspect >= kTallScreenAspect ? TopValueFixed : TopValueNormal));
}

void SafeAreaSizer::SetTop(float top) {
    if (TargetToFix) {
        TargetToFix->OffsetMax.y = -top;
    }
}

void SafeAreaSizer::SetRight(float right) {
    if (TargetToFix) {
        TargetToFix->OffsetMax.x = -right;
    }
}

void SafeAreaSizer::SetLeft(float left) {
    if (TargetToFix) {
        TargetToFix->OffsetMin.x = left;
    }
}

void SafeAreaSizer::SetBottom(float bottom) {
    if (TargetToFix) {
        TargetToFix->OffsetMin.y = bottom;
    }
}

} // namespace ringside
