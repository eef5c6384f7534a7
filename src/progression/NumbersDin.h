#pragma once

#include "platform/engine/Animator.h"
#include "platform/engine/Math.h"
#include "platform/engine/TextLabel.h"

#include <string>

namespace ringside {

class RectTransform;

// One floating number (damage taken, coins spent, health gained): it is made from a template,
// shows one of its two texts, plays its animation and destroys itself one second later.
class NumbersDin : public CopyableComponent<NumbersDin> {
public:
    Animator* CurAnimator = nullptr; // triggers "ToBot" and "ToTop"
    TextLabel* Text_ = nullptr;      // left-aligned text, shown when _isL
    TextLabel* TextR = nullptr;      // right-aligned text, shown otherwise
    // An optional dark plate behind the shown text, as wide as the text, so the number reads over a
    // bar of any colour and over the floor: a character is PlateCharWidth interface units wide.
    RectTransform* Plate = nullptr;
    float PlateCharWidth = 0.0f;
    Vector2 PlatePadding; // beyond the text on each side, and above and below it

    void Init(const std::string& _text, Color _clr, bool _toBot, bool _isL);

protected:
    void RemapReferences(const ReferenceMap& map) override;
};

} // namespace ringside
