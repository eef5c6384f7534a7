#pragma once

#include "platform/engine/Component.h"

#include <string>

namespace ringside {

class MiniGameBase;
class PlainPreferences;
class TextLabel;

// One line under an attack mini-game that says how to play it, shown on a player's first attempts:
// once the player has earned a Good or a Perfect with that game it is stored in the preferences and
// the line is not shown again, in this run or later ones.
class FirstHint : public Component {
public:
    MiniGameBase* Game = nullptr;
    TextLabel* Label = nullptr; // under the game's overlay, so it fades in and out with it
    std::string PreferenceKey;  // 1 once the game has been played well

    bool Learned() const;

protected:
    void OnCreate() override;

private:
    void Refresh();

    PlainPreferences* preferences_ = nullptr;
    bool learned_ = false;
};

} // namespace ringside
