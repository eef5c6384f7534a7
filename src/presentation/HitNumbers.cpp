/*
 * Spawns a number for a hit and keeps it pinned over the struck body on screen. Show builds a
 * holder under the layer, puts the number inside it and records the holder with its body and lift
 * in shown_. OnFrame then drops the emptied holders and moves the others through Place. The
 * position belongs to the holder, so following the body does not disturb the number inside.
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
    if (Instance == this) {
        Instance = nullptr;
    }
}

void HitNumbers::Show(const std::string& _text, bool _onPlayer) {
    const Transform* body = _onPlayer ? PlayerBody : EnemyBody;
    Vector3 lift = Lift;
    // The bag replaces the body only for hits on the enemy, and only while the machine is visible.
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
    shown_.push_back({holder, body, lift});
    // Placed at once, so the holder does not wait at its starting position for the next OnFrame.
    Place(shown_.back());
}

void HitNumbers::OnFrame() {
    // A holder whose number has removed itself goes too.
    std::erase_if(shown_, [this](const Shown& s) {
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
    if (!camera || !camera->WorldToScreenPoint(shown.Body->WorldPosition() + shown.Lift, screen)) {
        // Without a camera or a screen point the entry is only hidden; it shows again once the
        // point can be projected.
        shown.Holder->SetShown(false);
        return;
    }
    shown.Holder->SetShown(true);
    // The layer covers the screen from its lower-left corner, in interface units.
    const Vector2 at = Canvas::ScreenToInterface(GetWorld(), screen);
    shown.Holder->GetComponent<RectTransform>()->SetCentered({0.0f, 0.0f}, at, {0.0f, 0.0f});
}

} // namespace ringside
