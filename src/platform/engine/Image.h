#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <string>

namespace ringside {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
// Horizontal: Left / Right; vertical: Bottom / Top; radial: Top, Bottom, Left, Right.
enum class FillOrigin { Left, Right, Bottom, Top };

// A coloured interface rectangle (or sprite), optionally partly filled.
class Image : public CopyableComponent<Image> {
public:
    Color Tint;
    std::string Sprite;
    FillMethod Method = FillMethod::None;
    FillOrigin Origin = FillOrigin::Left;
    bool Clockwise = true;

    float FillAmount() const { return fillAmount_; }
    // Clamped to [0, 1].
    void SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

private:
    float fillAmount_ = 1.0f;
};

} // namespace ringside
