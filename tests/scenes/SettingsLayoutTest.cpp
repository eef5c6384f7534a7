/*
 * Checks that the settings layout loads from its JSON file and that a bad value makes the whole
 * file refused. Load returns an empty text on success, or else an error that holds the file's path
 * and the dotted key.
 */
#include "scenes/SettingsLayout.h"

#include "support/EditedAsset.h"

#include <gtest/gtest.h>

#include <string>

namespace ringside {
namespace {

TEST(SettingsLayout, TheShippedFileLoadsWithItsRowsTopToBottom) {
    SettingsLayout t;
    ASSERT_EQ(SettingsLayout::Load("scenes/settings.json", t), "");
    // A higher row has the larger y, so top to bottom means falling values.
    EXPECT_GT(t.MusicRowY, t.SoundsRowY);
    EXPECT_GT(t.SoundsRowY, t.VibrationRowY);
    EXPECT_GT(t.CardSize.x, t.CloseButton.Size.x);
}

TEST(SettingsLayout, ABrokenOrMissingValueIsNamedWithItsFileAndKeyAndNothingIsKept) {
    testing::EditedAsset asset("scenes/settings.json");
    // One entry per kind of mistake: a negative inset, a text where a colour's numbers belong, a
    // removed key, a zero size and a nested object without its anchor.
    const struct {
        std::string From, To, Key;
    } cases[] = {
        {R"("notchInset": 110)", R"("notchInset": -1)", "notchInset"},
        {R"("on": [0.2, 0.75, 0.3, 1.0])", R"("on": "green")", "colors.on"},
        {R"("vibration": -120,)", "", "rows.vibration"},
        {R"("wordFontSize": 48)", R"("wordFontSize": 0)", "switch.wordFontSize"},
        {R"("closeButton": { "anchor": [0.5, 0], )", R"("closeButton": { )", "closeButton.anchor"},
    };
    for (const auto& c : cases) {
        const std::string path = asset.With(c.From, c.To);
        ASSERT_FALSE(path.empty()) << c.From;
        SettingsLayout t;
        // The shipped file is never loaded into this object, so a changed value can only come from
        // the refused load.
        t.WindowSortOrder = -1;
        const std::string error = SettingsLayout::Load(path, t);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.Key), std::string::npos) << "want " << c.Key << " in: " << error;
        EXPECT_EQ(t.WindowSortOrder, -1) << "a failed load leaves the caller's layout as it was";
    }
}

} // namespace
} // namespace ringside
