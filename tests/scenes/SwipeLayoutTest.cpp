/*
 * Checks that the swipe layout loads from its JSON file with usable sizes, and that a file with
 * one bad or absent value is refused with its path and dotted key in the error.
 */
#include "scenes/SwipeLayout.h"

#include "support/EditedAsset.h"

#include <gtest/gtest.h>

#include <string>

namespace ringside {
namespace {

TEST(SwipeLayout, TheShippedFileLoadsWithThePromptOnItsPlate) {
    SwipeLayout t;
    ASSERT_EQ(SwipeLayout::Load("minigames/swipe_layout.json", t), "");
    // Equal heights pass: the prompt's text box may fill the plate but not stick out of it.
    EXPECT_GE(t.PlateSize.y, t.TextSize.y);
    EXPECT_GT(t.CameraHalfHeight, 0.0f);
}

TEST(SwipeLayout, ABrokenOrMissingValueIsNamedWithItsFileAndKeyAndNothingIsKept) {
    testing::EditedAsset asset("minigames/swipe_layout.json");
    // The edits are a zero that must be positive, two removed keys and a list of one number where
    // the plain number belongs.
    const struct {
        std::string From, To, Key;
    } cases[] = {
        {R"("cameraHalfHeight": 5)", R"("cameraHalfHeight": 0)", "cameraHalfHeight"},
        {R"("arrows": { "anchor": [0.5, 0.5], )", R"("arrows": { )", "arrows.anchor"},
        {R"("inset": 120, )", "", "markers.inset"},
        {R"("fontSize": 84)", R"("fontSize": [84])", "prompt.fontSize"},
    };
    for (const auto& c : cases) {
        const std::string path = asset.With(c.From, c.To);
        ASSERT_FALSE(path.empty()) << c.From;
        SwipeLayout t;
        // Set before the load, so that a refused file which had already written some of its values
        // would show here.
        t.CatcherTopInset = -1.0f;
        const std::string error = SwipeLayout::Load(path, t);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.Key), std::string::npos) << "want " << c.Key << " in: " << error;
        EXPECT_EQ(t.CatcherTopInset, -1.0f) << "a failed load leaves the caller's layout as it was";
    }
}

} // namespace
} // namespace ringside
