/*
 * Shows a number over a struck body and keeps it there while it plays. Show builds an empty holder
 * on the layer with the number as its child; OnFrame then moves only the holder, so following the
 * body and the number's own animation do not disturb each other. The number's end is noticed by
 * its holder having no children left.
 */
#include "presentation/HitNumbers.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "progression/NumbersDin.h"

#include <algorithm>

namespace ringside {

HitNumbers* HitNumbers::Instance = nullptr;

void HitNumbers::OnDestroy() {
    // A newer instance may have taken the pointer since; it must not be cleared then.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void HitNumbers::Show(const std::string& _text, bool _onPlayer) {
    const Transform* body = _onPlayer ? PlayerBody : EnemyBody;
    Vector3 lift = Lift;
    const bool onMachine = !_onPlayer && MachineBody && MachineBody->Owner().IsVisibleInScene();
    if (onMachine) {
        body = MachineBody;
        lift = MachineLift;
    }
    if (!NumberTemplate || !Layer || !body) {
        return;
    }
    World& world = GetWorld();
    SceneObject* holder = world.CreateObject("HitNumber", &Layer->Object());
    holder->AddComponent<RectTransform>()->SetCentered({0.0f, 0.0f}, {}, {0.0f, 0.0f});
    SceneObject* number = world.Instantiate(*NumberTemplate, holder);
    number->GetComponent<NumbersDin>()->Init(_text, _onPlayer ? OnPlayer : OnEnemy, onMachine, true);
    // With the default sizes, "125" gets a half extent of 150 by 75. The size counts bytes, so a
    // character outside ASCII widens the estimate.
    const Vector2 half{0.5f * CharacterWidth * static_cast<float>(_text.size()), 0.5f * Height};
    shown_.push_back({holder, body, lift, half, onMachine});
    // Placed at once, without waiting for the next OnFrame.
    Place(shown_.back());
}

void HitNumbers::OnFrame() {
    // A holder whose number has removed itself goes too.
    std::erase_if(shown_, [this](const Shown& s) {
        // The holder is destroyed and its entry dropped in the same step, so the loop below never
        // meets a destroyed holder.
        if (s.Holder->Children().empty()) {
            GetWorld().Destroy(s.Holder);
            return true;
        }
        return false;
    });
    for (const Shown& s : shown_) {
        Place(s);
    }
}

void HitNumbers::Place(const Shown& shown) const {
    const Camera* camera = Camera::MainOf(GetWorld());
    Vector2 screen;
    // Without a camera or a screen point the holder is only hidden; its entry stays, and a later
    // frame can show it again.
    if (!camera || !camera->WorldToScreenPoint(shown.Body->WorldPosition() + shown.Lift, screen)) {
        shown.Holder->SetShown(false);
        return;
    }
    shown.Holder->SetShown(true);
    // The layer covers the screen from its lower-left corner, in interface units. A body near an edge
    // (the player's, leaving the dodge view) keeps its number whole on the screen, all the way it drifts.
    Vector2 at = Canvas::ScreenToInterface(GetWorld(), screen);
    const World& world = GetWorld();
    const Vector2 top = Canvas::ScreenToInterface(
        world, {static_cast<float>(world.ScreenWidth()), static_cast<float>(world.ScreenHeight())});
    const Vector2 low = Canvas::ScreenToInterface(world, {0.0f, 0.0f});
    // Room is kept for the drift on the side it goes to: with the defaults a rising number needs
    // 75 units below its centre and 75 + 130 = 205 above.
    const float below = shown.Half.y + (shown.Down ? Travel : 0.0f);
    const float above = shown.Half.y + (shown.Down ? 0.0f : Travel);
    // The inner min keeps the lower bound from passing the upper one, which std::clamp does not
    // allow. On a layer 1080 wide, 12 characters have a half width of 600: both bounds become 480,
    // and the number runs over the left edge only.
    at.x = std::clamp(at.x, std::min(low.x + shown.Half.x, top.x - shown.Half.x), top.x - shown.Half.x);
    at.y = std::clamp(at.y, std::min(low.y + below, top.y - above), top.y - above);
    shown.Holder->GetComponent<RectTransform>()->SetCentered({0.0f, 0.0f}, at, {0.0f, 0.0f});
}

} // namespace ringside
