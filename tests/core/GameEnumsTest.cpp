/*
 * Checks the conversions between the game's enums and their text or number forms. Going to text, a
 * value outside the enum gives an empty string; coming back, an unknown name or number gives no
 * result.
 */
#include "core/GameEnums.h"

#include <gtest/gtest.h>

#include <string>

namespace ringside {
namespace {

// The expected strings are written out, so renaming one of these members fails here, as would any
// change to the text used as a key.
TEST(GameEnums, TextFormsAreTheMemberNamesAndOutOfRangeValuesHaveNone) {
    EXPECT_EQ(ToKey(SaveEnums::FirstEnter), "FirstEnter");
    EXPECT_EQ(ToKey(SaveEnums::VibrationOn), "VibrationOn");
    EXPECT_EQ(ToSoundName(SoundNames::Fanfar), "Fanfar");
    EXPECT_EQ(ToTerm(LocalizationKeys::Perfect_phrase), "Perfect_phrase");
    EXPECT_EQ(ToTerm(LocalizationKeys::WaitTillAdReady), "WaitTillAdReady");
    EXPECT_EQ(ToName(GameState::AimingFinishedDelay), "AimingFinishedDelay");
    EXPECT_EQ(ToName(MiniGameResults::None), "None");
    EXPECT_EQ(ToName(AdVariants::UpgradePower), "UpgradePower");
    EXPECT_EQ(ToName(static_cast<GameState>(8)), "");
    EXPECT_EQ(ToTerm(static_cast<LocalizationKeys>(-1)), "");
}

TEST(GameEnums, NamesReadBackToTheirMembersAndOthersAreRejected) {
    // The loop relies on the values running without gaps from 0 to Impossible; a member added
    // after it would not be covered.
    for (int i = 0; i <= static_cast<int>(DifficultyLevels::Impossible); ++i) {
        const auto level = static_cast<DifficultyLevels>(i);
        EXPECT_EQ(DifficultyLevelFromName(ToName(level)), level) << i;
    }
    for (int i = 0; i <= static_cast<int>(SceneNames::Menu); ++i) {
        const auto scene = static_cast<SceneNames>(i);
        EXPECT_EQ(SceneNameFromName(ToName(scene)), scene) << i;
    }
    EXPECT_EQ(DifficultyLevelFromName("normal"), std::nullopt);
    // The empty text stands for an out-of-range value in the test above, so it must not read back
    // as a member.
    EXPECT_EQ(SceneNameFromName(""), std::nullopt);
}

// The numbers have gaps: 1, 4 and 5 are refused, as are -1 and 11 at the ends. Zero is a real
// member, so the condition asks whether there is a result, not whether it is nonzero.
TEST(GameEnums, OnlyTheAnimatorStatesMembersAreValues) {
    std::string members;
    for (int value = -1; value <= 11; ++value) {
        if (FighterAnimStateFromValue(value)) {
            members += std::to_string(value) + " ";
        }
    }
    EXPECT_EQ(members, "0 2 3 6 7 8 9 10 ");
}

} // namespace
} // namespace ringside
