/*
 * Tests how the hit number values of the feedback file are checked: a zero font size, a zero in
 * the box list and a renamed key must each be refused by path and key, with the caller's values
 * kept.
 */
#include "scenes/FeedbackTuning.h"

#include "support/EditedAsset.h"

#include <gtest/gtest.h>

#include <string>

namespace ringside {
namespace {

TEST(FeedbackTuning, ABrokenOrMissingHitNumberValueIsNamedWithItsFileAndKeyAndNothingIsKept) {
    FeedbackTuning shipped;
    ASSERT_EQ(FeedbackTuning::Load("scenes/feedback.json", shipped), "");

    testing::EditedAsset asset("scenes/feedback.json");
    const struct {
        // The second row spans a line break and an indent of three spaces, so laying out the asset
        // differently means changing this text too.
        std::string From, To, Key;
    } cases[] = {
        {R"("fontSize": 110)", R"("fontSize": 0)", "hitNumbers.fontSize"},
        {"\"boxPerFontSize\": [\n   4,", "\"boxPerFontSize\": [\n   0,", "hitNumbers.boxPerFontSize"},
        {R"("boxPerFontSize")", R"("boxPerSize")", "hitNumbers.boxPerFontSize"},
    };
    for (const auto& c : cases) {
        const std::string path = asset.With(c.From, c.To);
        ASSERT_FALSE(path.empty()) << c.From;
        FeedbackTuning t;
        t.HitNumberSize = -1.0f;
        const std::string error = FeedbackTuning::Load(path, t);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.Key), std::string::npos) << "want " << c.Key << " in: " << error;
        EXPECT_EQ(t.HitNumberSize, -1.0f) << "a failed load leaves the caller's values as they were";
    }
}

} // namespace
} // namespace ringside
