#pragma once

#include "saves/BasicSwitchButton.h"

namespace ringside {

// The sound effects switch: shows PlayerSaves' IsSoundsOn and turns with every flip of it, whoever flips it.
class SoundsSwitchButton : public BasicSwitchButton {
public:
    // Shows the current look, then follows PlayerSaves::OnSoundsEnableChanged.
    void OnCreate() override;
    bool Condition() override;

    // Clicks first, so that the click is still heard when the switch turns sounds off.
    void SwitchSounds();

protected:
    void OnDestroy() override;

private:
    void SoundsOn(bool _newState);
};

} // namespace ringside
