/*
 * Fills both labels alike, shows one of them, and uses an empty tween as the timer that destroys
 * the object.
 */
#include "progression/NumbersDin.h"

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
    CurAnimator->SetTrigger(_toBot ? "ToBot" : "ToTop");
    // Gone after one second of game time, whatever the animation does.
    StartTween(1.0f, 0.0f, 1.0f, [](float) {}).OnComplete([this] { GetWorld().Destroy(&Object()); });
}

// Pointers to other components pass through the map when the template is copied; a new pointer
// field needs a line here too.
void NumbersDin::RemapReferences(const ReferenceMap& map) {
    map.Fix(CurAnimator);
    map.Fix(Text_);
    map.Fix(TextR);
}

} // namespace ringside
