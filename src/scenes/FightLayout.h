#pragma once

#include "platform/engine/Math.h"

#include <string>

namespace ringside {

// The look of the fight scene's own parts, read from assets/scenes/fight_layout.json: the colours of
// the health bars, the knock-out meter, the aiming timer, the defeat phrase and the save notice, and
// where the fighters' hit sparks start. The boxes of these parts are in assets/scenes/fight.json;
// the grade colours are the fight's.
struct FightLayout {
    Color HpBackColor;
    Color PlayerHpColor;
    Color EnemyHpColor;
    // The health number's type size as a share of the bar's height.
    float HpTextShare = 0.8f;

    Color KoBackColor;
    Color KoStickColor;
    Color KoIconColor;
    // The "KO" type size as a share of the icon's height.
    float KoIconTextShare = 0.6f;

    Color TimerFillColor;
    Color DefeatPhraseColor;
    Color SaveNoticeColor;

    // From the fighter's root: sparks of head blows, of body blows, and the dust of a knock-out
    // (which starts at the root).
    Vector3 UpperSpark;
    Vector3 LowerSpark;
    Color SparkColor;
    Color KnockOutColor;
    Color DodgeColor; // the burst beside a slipped blow

    // Reads the file; returns the first problem as one line naming the file, the key and what was
    // expected, or an empty text.
    static std::string Load(const std::string& path, FightLayout& out);
};

} // namespace ringside
