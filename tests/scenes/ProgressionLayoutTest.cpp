/*
 * Guards the progression file, which holds the upgrade, window and chest layouts along with shared
 * colours. One test checks how the values fit together as shipped; the other spoils one value per
 * copy and expects a one-line error with the path and dotted key, and an untouched caller's
 * layout.
 */
#include "scenes/ProgressionLayout.h"

#include "support/EditedAsset.h"

#include <gtest/gtest.h>

#include <string>

namespace ringside {
namespace {

TEST(ProgressionLayout, TheShippedFileLoadsWithAPlaceForEachLevelAlongTheBar) {
    ProgressionLayout t;
    ASSERT_EQ(ProgressionLayout::Load("scenes/progression.json", t), "");
    ASSERT_EQ(t.ProgressSteps.size(), 3u);
    for (float step : t.ProgressSteps) {
        // Both ends are excluded: a step is a share of the bar, such as 0.21, 0.5 and 0.785, so 0
        // or 1 would fall on an end.
        EXPECT_GT(step, 0.0f);
        EXPECT_LT(step, 1.0f);
    }
    EXPECT_GT(t.CardSize.x, t.PrimaryButton.Size.x);
}

TEST(ProgressionLayout, ABrokenOrMissingValueIsNamedWithItsFileAndKeyAndNothingIsKept) {
    testing::EditedAsset asset("scenes/progression.json");
    ASSERT_FALSE(asset.Shipped().empty());
    // Each case edits one value of the shipped file.
    const struct {
        // The sort order must be a whole number, so 2.5 is refused, and two progress steps are too
        // few. An empty image object is still valid JSON but lacks its required keys.
        std::string From, To, Key;
    } cases[] = {
        {R"("windowSortOrder": 2)", R"("windowSortOrder": 2.5)", "windowSortOrder"},
        {R"("gold": [1.0, 0.82, 0.2, 1.0])", R"("gold": [1.0, 0.82])", "colors.gold"},
        {R"("rowY": 330)", R"("rowY": "330")", "upgrade.rowY"},
        {R"("priceFontSize": 48)", R"("priceFontSize": 0)", "upgrade.priceFontSize"},
        {R"("progressSteps": [0.21, 0.5, 0.785])", R"("progressSteps": [0.21, 0.5])", "window.progressSteps"},
        {R"("title": { "anchor": [0.5, 1], )", R"("title": { )", "window.title.anchor"},
        {R"("fontSize": 52)", R"("fontSize": -52)", "window.secondaryButton.fontSize"},
        {R"("image": { "anchor": [0.5, 0.5], "center": [0, 180], "size": [360, 300] })", R"("image": {})",
         "chest.image"},
    };
    for (const auto& c : cases) {
        const std::string path = asset.With(c.From, c.To);
        ASSERT_FALSE(path.empty()) << c.From;
        ProgressionLayout t;
        // The file holds 2, so a partly stored load would show here.
        t.WindowSortOrder = -1;
        const std::string error = ProgressionLayout::Load(path, t);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.Key), std::string::npos) << "want " << c.Key << " in: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(t.WindowSortOrder, -1) << "a failed load leaves the caller's layout as it was";
    }
}

} // namespace
} // namespace ringside
