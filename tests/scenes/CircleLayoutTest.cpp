/*
 * Loads the circle layout once unedited and then with one value spoilt at a time, expecting an
 * error that names the file and the key and a caller's layout that keeps its earlier value.
 */
#include "scenes/CircleLayout.h"

#include "support/EditedAsset.h"

#include <gtest/gtest.h>

#include <string>

namespace ringside {
namespace {

TEST(CircleLayout, ABrokenOrMissingValueIsNamedWithItsFileAndKeyAndNothingIsKept) {
    CircleLayout shipped;
    ASSERT_EQ(CircleLayout::Load("minigames/circle_layout.json", shipped), "");
    // At an alpha of 1 the shape would hide what lies beneath it.
    EXPECT_LT(shipped.ShapeColor.a, 1.0f) << "the rings must show through the growing shape";

    testing::EditedAsset asset("minigames/circle_layout.json");
    const struct {
        // A barThickness of 900 is a well-formed positive number, so its refusal tests an upper
        // limit; the sizes of -760 and 0 test the lower one. The respelt shapeColor tests a
        // missing key.
        std::string From, To, Key;
    } cases[] = {
        {R"("barThickness": 220)", R"("barThickness": 900)", "barThickness"},
        {R"("fullSize": 760)", R"("fullSize": -760)", "fullSize"},
        {R"("fontSize": 56)", R"("fontSize": 0)", "hint.fontSize"},
        {R"("shapeColor": [1.0, 1.0, 1.0, 0.5])", R"("shapeColour": [1.0, 1.0, 1.0, 0.5])", "shapeColor"},
    };
    for (const auto& c : cases) {
        const std::string path = asset.With(c.From, c.To);
        ASSERT_FALSE(path.empty()) << c.From;
        CircleLayout t;
        t.CatcherTopInset = -1.0f;
        const std::string error = CircleLayout::Load(path, t);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.Key), std::string::npos) << "want " << c.Key << " in: " << error;
        EXPECT_EQ(t.CatcherTopInset, -1.0f) << "a failed load leaves the caller's layout as it was";
    }
}

} // namespace
} // namespace ringside
