/*
 * Edits one value at a time in the slow-motion dodge tuning file and checks that each edited file
 * is refused, with an error that holds its path and the dotted key, and without touching the
 * caller's object.
 */
#include "scenes/SlowMoDodgeTuning.h"

#include "support/EditedAsset.h"

#include <gtest/gtest.h>

#include <string>

namespace ringside {
namespace {

TEST(SlowMoDodgeTuning, ABrokenOrMissingValueIsNamedWithItsFileAndKeyAndNothingIsKept) {
    // The unedited file has to load first; otherwise the errors below could come from the shipped
    // file and not from the edit.
    SlowMoDodgeTuning shipped;
    ASSERT_EQ(SlowMoDodgeTuning::Load("minigames/slowmo_dodge.json", shipped), "");

    testing::EditedAsset asset("minigames/slowmo_dodge.json");
    // The bar and the time bar share one colour, so the size is part of the searched text: [900,
    // 90] picks the first and [900, 28] the second. The misspelled "colour" stands for a key that
    // is absent under its right name.
    const struct {
        std::string From, To, Key;
    } cases[] = {
        {R"("size": [900, 90], "color": [0.1, 0.1, 0.14, 0.85])", R"("size": [900, 90], "color": [0.1, 0.1])",
         "layout.bar.color"},
        {R"("color": [1.0, 1.0, 1.0, 1.0])", R"("colour": [1.0, 1.0, 1.0, 1.0])", "layout.stick.color"},
        {R"("size": [900, 28], "color": [0.1, 0.1, 0.14, 0.85])",
         R"("size": [900, 28], "color": "dark")", "layout.timeBar.color"},
        {R"("travelHalf": 420)", R"("travelHalf": 0)", "layout.travelHalf"},
        {R"("fontSize": 76)", R"("fontSize": -76)", "layout.text.fontSize"},
    };
    for (const auto& c : cases) {
        const std::string path = asset.With(c.From, c.To);
        ASSERT_FALSE(path.empty()) << c.From;
        SlowMoDodgeTuning t;
        t.CatcherTopInset = -1.0f;
        const std::string error = SlowMoDodgeTuning::Load(path, t);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.Key), std::string::npos) << "want " << c.Key << " in: " << error;
        EXPECT_EQ(t.CatcherTopInset, -1.0f) << "a failed load leaves the caller's values as they were";
    }
}

} // namespace
} // namespace ringside
