#include "progression/NumbersDin.h"

#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace ringside {

void NumbersDin::Init(const std::string& _text, Color _clr, bool _toBot, bool _isL) {
    Text_->Text = _text;
    TextR->Text = _text;
    Text_->TextColor = _clr;
    TextR->TextColor = _clr;
    Text_->Object().SetShown(_isL);
    TextR->Object().SetShown(!_isL);
    if (Plate) {
        // From the text's own edge of the box (left for the left-hand text) across its width.
        const TextLabel& shown = _isL ? *Text_ : *TextR;
        const float width = PlateCharWidth * static_cast<float>(_text.size());
        const float half = 0.5f * shown.Size + PlatePadding.y;
        const float edge = _isL ? 0.0f : 1.0f;
        Plate->AnchorMin = {edge, 0.5f};
        Plate->AnchorMax = {edge, 0.5f};
        Plate->OffsetMin = {_isL ? -PlatePadding.x : -width - PlatePadding.x, -half};
        Plate->OffsetMax = {_isL ? width + PlatePadding.x : PlatePadding.x, half};
    }
    CurAnimator->SetTrigger(_toBot ? "ToBot" : "ToTop");
    // Gone after one second of game time, whatever the animation does.
    StartTween(1.0f, 0.0f, 1.0f, [](float) {}).OnComplete([this] { GetWorld().Destroy(&Object()); });
}

void NumbersDin::RemapReferences(const ReferenceMap& map) {
    map.Fix(CurAnimator);
    map.Fix(Text_);
    map.Fix(TextR);
    map.Fix(Plate);
}

} // namespace ringside
