#pragma once

#include "platform/engine/Component.h"

#include <cstdint>

namespace ringside {

class RectTransform;

// Keeps an interface panel's top edge out from under the notch: once, at creation, it measures the
// screen's aspect ratio and moves the panel's top edge down by the inset for tall screens or by the
// one for ordinary screens. The edges are the panel's offsets from its anchors.
class SafeAreaSizer : public Component {
public:
    RectTransform* TargetToFix = nullptr;
    float ScreenAspect = 1.0f;       // screen height / width, rounded to two decimals at creation
    std::int32_t TopValueNormal = 0; // interface units
    std::int32_t TopValueFixed = 0;  // interface units, for screens of aspect 2.07 and more

    void SetTop(float top);
    void SetRight(float right);
    void SetLeft(float left);
    void SetBottom(float bottom);

protected:
    void OnCreate() override;
};

} // namespace ringside
