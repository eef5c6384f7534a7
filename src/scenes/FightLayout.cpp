/*
 * Loads the fight scene's colours, text shares and spark positions into a local layout, and hands
 * it to the caller only if the whole file read without a problem.
 */
#include "scenes/FightLayout.h"

#include "platform/engine/AssetFile.h"

namespace ringside {
namespace {

// Reads a fraction and fails the file when it is outside the range: 0.8 passes, 0 and 80 do not.
// The value is returned even then, so the caller must check the file before using it.
float Share(AssetFile& f, const std::string& key) {
    const float value = f.Number(key);
    if (f.Ok() && !(value > 0.0f && value <= 1.0f)) {
        f.Fail(key, "a share above 0 and at most 1");
    }
    return value;
}

} // namespace

std::string FightLayout::Load(const std::string& path, FightLayout& out) {
    AssetFile f = AssetFile::Load(path);
    if (!f.Ok()) {
        return f.Error();
    }
    FightLayout t;
    t.HpBackColor = f.Colour("healthBar.backColor");
    t.PlayerHpColor = f.Colour("healthBar.playerColor");
    t.EnemyHpColor = f.Colour("healthBar.enemyColor");
    t.HpTextShare = Share(f, "healthBar.textShare");
    t.KoBackColor = f.Colour("koMeter.backColor");
    t.KoStickColor = f.Colour("koMeter.stickColor");
    t.KoIconColor = f.Colour("koMeter.iconColor");
    t.KoIconTextShare = Share(f, "koMeter.iconTextShare");
    t.TimerFillColor = f.Colour("timerFillColor");
    t.DefeatPhraseColor = f.Colour("defeatPhraseColor");
    t.SaveNoticeColor = f.Colour("saveNoticeColor");
    t.UpperSpark = f.Vec3("sparks.upper");
    t.LowerSpark = f.Vec3("sparks.lower");
    t.SparkColor = f.Colour("sparks.color");
    t.KnockOutColor = f.Colour("sparks.knockOutColor");
    t.DodgeColor = f.Colour("sparks.dodgeColor");
    // One check covers all the reads above, since their values are only stored until here.
    if (!f.Ok()) {
        return f.Error();
    }
    out = std::move(t);
    return {};
}

} // namespace ringside
