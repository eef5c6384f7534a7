/*
 * Loads the aim layout as it ships, then loads copies that each carry one edit. Load reports
 * through its returned string: empty means success, and a refusal must mention both the path and
 * the key.
 */
#include "scenes/AimLayout.h"

#include "support/EditedAsset.h"

#include <gtest/gtest.h>

#include <string>

namespace ringside {
namespace {

TEST(AimLayout, ABrokenOrMissingValueIsNamedWithItsFileAndKeyAndNothingIsKept) {
    AimLayout shipped;
    ASSERT_EQ(AimLayout::Load("minigames/aim_layout.json", shipped), "");

    testing::EditedAsset asset("minigames/aim_layout.json");
    const struct {
        // The rows cover a string where a number belongs, a zero size, a pair with one element,
        // and a renamed key, which counts as missing.
        std::string From, To, Key;
    } cases[] = {
        {R"("catcherTopInset": 200)", R"("catcherTopInset": "200")", "catcherTopInset"},
        {R"("aimSize": [220, 220])", R"("aimSize": [220, 0])", "aimSize"},
        {R"("aimSize": [220, 220])", R"("aimSize": [220])", "aimSize"},
        {R"("labelFontSize": 44)", R"("labelFont": 44)", "labelFontSize"},
    };
    for (const auto& c : cases) {
        const std::string path = asset.With(c.From, c.To);
        ASSERT_FALSE(path.empty()) << c.From;
        AimLayout t;
        // The file holds 200 here, so a load that wrote values before finding a later bad one
        // would replace this -1.
        t.CatcherTopInset = -1.0f;
        const std::string error = AimLayout::Load(path, t);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.Key), std::string::npos) << "want " << c.Key << " in: " << error;
        EXPECT_EQ(t.CatcherTopInset, -1.0f) << "a failed load leaves the caller's layout as it was";
    }
}

} // namespace
} // namespace ringside
