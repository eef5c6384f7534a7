/*
 * Paints the whole button from one flag that is not kept, so repeating a call with the same value
 * changes nothing.
 */
#include "progression/UpgradeEnDisable.h"

namespace ringside {

void UpgradeEnDisable::SetEnabled(bool _enable) {
    // The animator's parameter has the opposite sense, so enabling sends false.
    IconAnim->SetBool("Disabled", !_enable);
    const Color white = _enable ? NormalColor : DisabledColor;
    for (Image* image : AllWhiteImages) {
        image->Tint = white;
    }
    for (TextLabel* text : AllTexts) {
        text->TextColor = white;
    }
    Back->Tint = _enable ? BackNormalColor : BackDisabledColor;
    BackShadow->Tint = _enable ? BackShadowNormalColor : BackShadowDisabledColor;
    ArrowBack->Tint = _enable ? ArrowBackNormalColor : ArrowBackDisabledColor;
    BlueCircle->Tint = _enable ? CircleNormalColor : CircleDisabledColor;
    UnderCost->Tint = _enable ? UnderCostNormalColor : UnderCostDisabledColor;
}

} // namespace ringside
