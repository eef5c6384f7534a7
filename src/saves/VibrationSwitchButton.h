#pragma once

#include "saves/BasicSwitchButton.h"

namespace ringside {

// The vibration switch: shows PlayerSaves' IsVibrationsOn and turns with every flip of it, whoever flips it.
class VibrationSwitchButton : public BasicSwitchButton {
public:
    // Shows the current look, then follows PlayerSaves::OnVibrationEnableChanged.
    void OnCreate() override;
    bool Condition() override;

    // Clicks first, so that the click is still heard when the switch turns sounds off.
    void SwitchVibration();

protected:
    void OnDestroy() override;

private:
    void VibrationOn(bool _newState);
};

} // namespace ringside
