#pragma once

#include "platform/engine/Animator.h"
#include "platform/engine/Image.h"
#include "platform/engine/Math.h"
#include "platform/engine/TextLabel.h"

#include <vector>

namespace ringside {

// The normal or greyed look of a coin upgrade button. Only a look: the button's press still
// reaches the upgrade, which tests the coins itself.
class UpgradeEnDisable : public Component {
public:
    Color BackNormalColor, BackDisabledColor;
    Color BackShadowNormalColor, BackShadowDisabledColor;
    Color ArrowBackNormalColor, ArrowBackDisabledColor;
    Color CircleNormalColor, CircleDisabledColor;
    Color UnderCostNormalColor, UnderCostDisabledColor;
    Color NormalColor, DisabledColor; // every white image and every text
    std::vector<TextLabel*> AllTexts;
    std::vector<Image*> AllWhiteImages;
    Image* Back = nullptr;
    Image* BackShadow = nullptr;
    Image* ArrowBack = nullptr;
    Image* BlueCircle = nullptr;
    Image* UnderCost = nullptr;
    Animator* IconAnim = nullptr; // boolean parameter "Disabled"

    void SetEnabled(bool _enable);
};

} // namespace ringside
