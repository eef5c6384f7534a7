/*
 * Fills, lowers and draws one fighter's health; both changes end in a redraw, so the bar follows
 * the numbers.
 */
#include "core/HpBarController.h"

#include "platform/engine/Log.h"
#include "progression/ProgressionBridge.h"
#include "saves/PlayerSaves.h"

#include <string>

namespace ringside {

// isP picks the formula, so it must be set before this runs.
void HpBarController::Reset() {
    const BalanceConfig& balance = PlayerSaves::Instance->CurrentGeneralConfig.CurrentBalanceConfig;
    const std::int32_t m = isP ? balance.GetPlayerMaxHelath() : balance.GetEnemyMaxHelath();
    MaxHP = m;
    CurrentHP = m;
    RefreshView();
}

void HpBarController::RefreshView() {
    TextHP->Text = std::to_string(CurrentHP);
    HpFill->SetFillAmount(static_cast<float>(CurrentHP) / static_cast<float>(MaxHP));
    // The punching machine shows a full bar with no number.
    if (!isP && PlayerSaves::Instance->CurrentGeneralConfig.CurrentBalanceConfig.IsItBonusLevel()) {
        TextHP->Text.clear();
        HpFill->SetFillAmount(1.0f);
    }
}

// The log line shows the value before the clamp, while the damage number uses the one after it: 30
// health hit for 50 logs -20 and shows 30.
bool HpBarController::GetDamage(std::int32_t _amount) {
    const std::int32_t old = CurrentHP;
    CurrentHP = old - _amount;
    Log::Info(std::to_string(CurrentHP));
    if (CurrentHP <= 0) {
        CurrentHP = 0;
    }
    RefreshView();
    if (ProgressionBridge::Instance) {
        ProgressionBridge::Instance->CreateDamageNumbers(old - CurrentHP, isP);
    }
    return CurrentHP <= 0;
}

} // namespace ringside
