/*
 * Asks the browser for vibration and works out the part of the canvas that insets leave free. Load
 * sets the length that Vibrate later passes to the page, while SafeArea asks the page afresh on
 * each call, so a changed inset counts at the next call.
 */
#include "platform/web/BrowserDevice.h"

#include "platform/engine/AssetFile.h"

#include <algorithm>
#include <cmath>
#include <emscripten.h>

namespace ringside {
namespace {

// clang-format off
EM_JS(void, BrowserVibrate, (int ms), {
    if (navigator.vibrate) navigator.vibrate(ms);
});
// The page's safe-area insets in CSS pixels: top, right, bottom, left (page.js measures them).
EM_JS(double, BrowserInset, (int side), {
    return Module.ringsideInsets ? Module.ringsideInsets()[side] : 0;
});
EM_JS(double, BrowserCssWidth, (), {
    return Module.canvas ? Module.canvas.clientWidth : 0;
});
// clang-format on

} // namespace

std::string BrowserDevice::Load(const std::string& path) {
    AssetFile file = AssetFile::Load(path);
    const float ms = file.PositiveNumber("vibrationMs");
    // Zero and negatives are left to PositiveNumber; this adds the upper limit and refuses
    // fractions, so 50.5 fails instead of being cut to 50 by the cast below.
    if (file.Ok() && (ms > 1000.0f || std::round(ms) != ms)) {
        file.Fail("vibrationMs", "a whole number of milliseconds up to 1000");
    }
    if (!file.Ok()) {
        return file.Error();
    }
    // Reached only with a valid file: a failed load keeps the previous length, 50 at first.
    vibrationMs_ = static_cast<int>(ms);
    return {};
}

void BrowserDevice::Vibrate() {
    Device::Vibrate();
    BrowserVibrate(vibrationMs_);
}

Rect BrowserDevice::SafeArea(int screenWidth, int screenHeight) const {
    const double css = BrowserCssWidth();
    // A canvas 390 CSS pixels wide on a 1170 pixel screen gives 3, so an inset of 47 becomes 141
    // pixels. Without a canvas width the scale is 1, which avoids dividing by zero.
    const float scale = css > 0.0 ? static_cast<float>(screenWidth / css) : 1.0f; // pixels per CSS pixel
    const float top = static_cast<float>(BrowserInset(0)) * scale;
    const float right = static_cast<float>(BrowserInset(1)) * scale;
    const float bottom = static_cast<float>(BrowserInset(2)) * scale;
    const float left = static_cast<float>(BrowserInset(3)) * scale;
    const auto w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    // Origin bottom-left, y up.
    return Rect{{std::min(left, w), std::min(bottom, h)},
                {std::max(w - right, 0.0f), std::max(h - top, 0.0f)}};
}

} // namespace ringside
