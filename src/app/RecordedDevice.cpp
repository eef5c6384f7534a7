/*
 * Turns insets into corners: 0, 50, 0 and 100 on a 1080x1920 screen give (0, 50) to (1080, 1820).
 */
#include "app/RecordedDevice.h"

#include "platform/engine/RectTransform.h"

namespace ringside {

Rect RecordedDevice::SafeArea(int screenWidth, int screenHeight) const {
    Rect area;
    area.Min = {left_, bottom_};
    area.Max = {static_cast<float>(screenWidth) - right_, static_cast<float>(screenHeight) - top_};
    return area;
}

} // namespace ringside
