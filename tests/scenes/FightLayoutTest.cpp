/*
 * Loads the shipped layout, then edited copies of it that must be refused. Each case swaps one
 * piece of the JSON text, loads the copy and looks for the copy's path and the dotted key in the
 * returned error, where an empty string means success.
 */
#include "scenes/FightLayout.h"

#include "support/EditedAsset.h"

#include <gtest/gtest.h>

#include <string>

namespace ringside {
namespace {

TEST(FightLayout, ABrokenOrMissingValueIsNamedWithItsFileAndKeyAndNothingIsKept) {
    FightLayout shipped;
    ASSERT_EQ(FightLayout::Load("scenes/fight_layout.json", shipped), "");
    EXPECT_GT(shipped.UpperSpark.y, shipped.LowerSpark.y) << "head blows spark above body blows";

    testing::EditedAsset asset("scenes/fight_layout.json");
    // The enemyColor case removes the trailing comma with the entry, so the JSON still parses and
    // the missing key is what gets reported.
    const struct {
        std::string From, To, Key;
    } cases[] = {
        {R"("textShare": 0.8)", R"("textShare": 1.5)", "healthBar.textShare"},
        {R"("iconTextShare": 0.6)", R"("iconTextShare": 0)", "koMeter.iconTextShare"},
        {R"("enemyColor": [0.78, 0.14, 0.12, 1.0],)", "", "healthBar.enemyColor"},
        {R"("saveNoticeColor": [1.0, 0.8, 0.3, 1.0])", R"("saveNoticeColor": "gold")", "saveNoticeColor"},
        {R"("lower": [0.0, 1.05, 0.3])", R"("lower": [0.0, 1.05])", "sparks.lower"},
    };
    for (const auto& c : cases) {
        const std::string path = asset.With(c.From, c.To);
        ASSERT_FALSE(path.empty()) << c.From;
        FightLayout t;
        // A share of -1 is in none of the files, so a load that stored this field before it met
        // the bad value would show below.
        t.HpTextShare = -1.0f;
        const std::string error = FightLayout::Load(path, t);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.Key), std::string::npos) << "want " << c.Key << " in: " << error;
        EXPECT_EQ(t.HpTextShare, -1.0f) << "a failed load leaves the caller's layout as it was";
    }
}

} // namespace
} // namespace ringside
