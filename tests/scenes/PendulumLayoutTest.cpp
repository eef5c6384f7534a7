/*
 * Checks the pendulum layout in two steps: the file as it ships must load and keep its stick
 * within the disc, and copies with one bad value must be refused by path and key, with the
 * caller's layout unchanged.
 */
#include "scenes/PendulumLayout.h"

#include "support/EditedAsset.h"

#include <gtest/gtest.h>

#include <string>

namespace ringside {
namespace {

TEST(PendulumLayout, TheShippedFileLoadsWithTheStickInsideItsDisc) {
    PendulumLayout t;
    ASSERT_EQ(PendulumLayout::Load("minigames/pendulum_layout.json", t), "");
    // The stick may be no longer than half the disc's height: at the file's length of 330 the disc
    // must be at least 660 high.
    EXPECT_LE(t.StickSize.y, 0.5f * t.DiscSize.y);
}

TEST(PendulumLayout, ABrokenOrMissingValueIsNamedWithItsFileAndKeyAndNothingIsKept) {
    testing::EditedAsset asset("minigames/pendulum_layout.json");
    const struct {
        // The rows try a zero side, an alpha above 1, a deleted key and a word in place of a
        // number.
        std::string From, To, Key;
    } cases[] = {
        {R"("size": [720, 720])", R"("size": [720, 0])", "picture.size"},
        {R"("goodAlpha": 0.85)", R"("goodAlpha": 1.5)", "goodAlpha"},
        {R"("stickSize": [26, 330],)", "", "stickSize"},
        {R"("fontSize": 90)", R"("fontSize": "big")", "number.fontSize"},
    };
    for (const auto& c : cases) {
        const std::string path = asset.With(c.From, c.To);
        ASSERT_FALSE(path.empty()) << c.From;
        PendulumLayout t;
        t.CatcherTopInset = -1.0f;
        const std::string error = PendulumLayout::Load(path, t);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.Key), std::string::npos) << "want " << c.Key << " in: " << error;
        EXPECT_EQ(t.CatcherTopInset, -1.0f) << "a failed load leaves the caller's layout as it was";
    }
}

} // namespace
} // namespace ringside
