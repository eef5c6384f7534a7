/*
 * Verifies that the left-to-right layout loads as it ships, and that a copy with one bad value is
 * refused by path and key without changing the caller's layout.
 */
#include "scenes/LeftToRightLayout.h"

#include "support/EditedAsset.h"

#include <gtest/gtest.h>

#include <string>

namespace ringside {
namespace {

TEST(LeftToRightLayout, ABrokenOrMissingValueIsNamedWithItsFileAndKeyAndNothingIsKept) {
    LeftToRightLayout shipped;
    ASSERT_EQ(LeftToRightLayout::Load("minigames/leftright_layout.json", shipped), "");

    testing::EditedAsset asset("minigames/leftright_layout.json");
    const struct {
        // An empty To deletes the text; the overhang row takes the comma and space along, which
        // leaves a valid object without that key.
        std::string From, To, Key;
    } cases[] = {
        {R"("travelHalf": 420)", R"("travelHalf": 460)", "travelHalf"}, // past the bar's ends
        {R"("travelHalf": 420)", R"("travelHalf": 0)", "travelHalf"},
        {R"("color": [0.1, 0.1, 0.14, 0.85])", R"("color": [0.1, 0.1])", "bar.color"},
        {R"("overhang": 50, )", "", "stick.overhang"},
    };
    for (const auto& c : cases) {
        const std::string path = asset.With(c.From, c.To);
        ASSERT_FALSE(path.empty()) << c.From;
        // A fresh layout for each case keeps one load's result from hiding what the next one does.
        LeftToRightLayout t;
        t.CatcherTopInset = -1.0f;
        const std::string error = LeftToRightLayout::Load(path, t);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.Key), std::string::npos) << "want " << c.Key << " in: " << error;
        EXPECT_EQ(t.CatcherTopInset, -1.0f) << "a failed load leaves the caller's layout as it was";
    }
}

} // namespace
} // namespace ringside
