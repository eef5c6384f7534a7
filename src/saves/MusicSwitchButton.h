#pragma once

#include "saves/BasicSwitchButton.h"

namespace ringside {

// The music switch: shows PlayerSaves' IsMusicOn and turns with every flip of it, whoever flips it.
class MusicSwitchButton : public BasicSwitchButton {
public:
    // Shows the current look, then follows PlayerSaves::OnMusicEnableChanged.
    void OnCreate() override;
    bool Condition() override;

    // Clicks first, as the other switches do.
    void SwitchMusic();

protected:
    void OnDestroy() override;

private:
    void MusicOn(bool _newState);
};

} // namespace ringside
