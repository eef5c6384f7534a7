#pragma once

#include "platform/engine/Image.h"
#include "platform/engine/TextLabel.h"

#include <cstdint>

namespace ringside {

// One fighter's health: current and maximum, drawn as a fill and a number.
class HpBarController : public Component {
public:
    Image* HpFill = nullptr;
    TextLabel* TextHP = nullptr;
    std::int32_t MaxHP = 100;
    std::int32_t CurrentHP = 100;
    bool isP = false; // the player's bar

    // Full health from the balance formulas.
    void Reset();
    void UpdateInfo() { RefreshView(); }
    void RefreshView();
    bool IsDead() const { return CurrentHP <= 0; }
    bool CanKill(std::int32_t _amount) const { return CurrentHP - _amount <= 0; }
    // Returns true when the bar is empty afterwards; never goes below 0.
    bool GetDamage(std::int32_t _amount);
};

} // namespace ringside
