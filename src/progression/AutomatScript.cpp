#include "progression/AutomatScript.h"

#include "core/GameController.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/RigidBody.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TextLabel.h"
#include "presentation/CameraContoller.h"
#include "presentation/SoundController.h"
#include "saves/PlayerSaves.h"

#include <charconv>
#include <string>

namespace ringside {
namespace {

// The displays only ever hold decimal integers; anything else reads as 0.
std::int32_t ParseNumber(const TextLabel& label) {
    std::int32_t value = 0;
    const char* begin = label.Text.data();
    std::from_chars(begin, begin + label.Text.size(), value);
    return value;
}

void Show(TextLabel& label, float value) {
    label.Text = std::to_string(static_cast<std::int32_t>(value)); // truncation, as the counters do
}

void Paint(Renderer* sprite, Color color) {
    if (sprite && !sprite->Materials().empty() && sprite->Materials().front()) {
        sprite->Materials().front()->SetColor("_Color", color);
    }
}

std::int32_t StoredRecord() {
    return PlayerSaves::Instance->CurrentUserInfo.DamageRecord;
}

} // namespace

void AutomatScript::EnableAutomat(bool _value) {
    AutomatParent->SetShown(_value);
    if (_value) {
        ResetInfo();
        // A small push so the bag stirs as the machine appears.
        AddForceRigidBody->AddForce(ForcePower * 0.1f);
    }
}

void AutomatScript::ResetInfo() {
    for (Transform* bar : {FirstParent, SecondParent, ThirdParent}) {
        bar->LocalScale = {1.0f, 0.0f, 1.0f};
    }
    RecordNumbers->Text = std::to_string(StoredRecord());
    CurrentNumbers->Text = "0";
}

void AutomatScript::Hit() {
    const bool rightToLeft =
        GameController::Instance &&
        GameController::Instance->CurrentLastAttackDirection == AttackDirections::RightToLeft;
    AddForceRigidBody->AddForce({ForcePower.x, ForcePower.y, rightToLeft ? -ForcePower.z : ForcePower.z});
}

void AutomatScript::UpdateInfo(float _FirstFill, Color FColor, float _SecondFill, Color SColor,
                               float _ThirdFill, Color TColor, std::int32_t _damage) {
    DamageDealt = _damage;
    // The x and z of all three bars follow the first one.
    const Vector3 s = FirstParent->LocalScale;
    FirstParent->LocalScale = {s.x, _FirstFill, s.z};
    Paint(FirstSprite, FColor);
    SecondParent->LocalScale = {s.x, _SecondFill, s.z};
    Paint(SecondSprite, SColor);
    ThirdParent->LocalScale = {s.x, _ThirdFill, s.z};
    Paint(ThirdSprite, TColor);
    RefillCurDamage(false);
}

void AutomatScript::RefillCurDamage(bool _check) {
    const auto a = static_cast<float>(ParseNumber(*CurrentNumbers));
    TextLabel* current = CurrentNumbers;
    // DamageDealt is read at every step, so a later hit bends a count that is still running.
    StartTween(0.0f, 1.0f, 0.5f, [this, current, a](float v) {
        Show(*current, a + (static_cast<float>(DamageDealt) - a) * v);
    });
    if (_check) {
        StartDelay(0.5f, [this] { CheckRecordBeaten(); });
    }
}

void AutomatScript::StartCheckingRecord() {
    RefillCurDamage(true);
}

void AutomatScript::CheckRecordBeaten() {
    if (StoredRecord() >= DamageDealt) {
        return;
    }
    if (CameraContoller::Instance) {
        CameraContoller::Instance->WindCameraToAutomatRecord();
    }
    // The record is stored only when this delay ends, so a second check started meanwhile still
    // compares with the old one and celebrates the same value again.
    StartDelay(0.5f, [this] {
        PlayerSaves::Instance->SetParameter(SaveEnums::DamageRecord, DamageDealt);
        RefillRecordDamage();
        DownFillCurrentDamage();
        if (SoundController::Instance) {
            SoundController::Instance->PlaySound(SoundNames::WinCheers);
        }
    });
}

void AutomatScript::RefillRecordDamage() {
    const auto r = static_cast<float>(ParseNumber(*RecordNumbers));
    TextLabel* record = RecordNumbers;
    StartTween(0.0f, 1.0f, 0.5f,
               [this, record, r](float v) { Show(*record, r + (static_cast<float>(DamageDealt) - r) * v); });
}

void AutomatScript::DownFillCurrentDamage() {
    const auto a = static_cast<float>(ParseNumber(*CurrentNumbers));
    TextLabel* current = CurrentNumbers;
    StartTween(0.0f, 1.0f, 0.5f, [current, a](float v) { Show(*current, a * (1.0f - v)); });
}

} // namespace ringside
