#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <string>

namespace ringside {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
// Horizontal: Left / Right; vertical: Bottom / Top; radial: Top, Bottom, Left, Right.
enum class FillOrigin { Left, Right, Bottom, Top };

// A coloured interface rectangle (or sprite, or icon), optionally partly filled.
class Image : public CopyableComponent<Image> {
public:
    Color Tint;
    std::string Sprite;
    // An icon of the icon font by its name ("paid", "sports_mma"; see assets/icons.json). When set it
    // replaces the sprite: the glyph is drawn centred in the rectangle at the rectangle's size, in Tint.
    std::string Icon;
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
