/*
 * Exercises the diagnostics layout's loader with the file as it ships and with four spoilt copies
 * of it. A good file gives an empty string; a spoilt one must give the path and the dotted key,
 * with nothing written to the caller's object.
 */
#include "scenes/DiagnosticsLayout.h"

#include "support/EditedAsset.h"

#include <gtest/gtest.h>

#include <string>

namespace ringside {
namespace {

TEST(DiagnosticsLayout, ABrokenOrMissingValueIsNamedWithItsFileAndKeyAndNothingIsKept) {
    DiagnosticsLayout shipped;
    ASSERT_EQ(DiagnosticsLayout::Load("scenes/diagnostics_layout.json", shipped), "");
    EXPECT_LE(shipped.BatteryFill.Size.x, shipped.Battery.Size.x) << "the fill stays inside its gauge";

    testing::EditedAsset asset("scenes/diagnostics_layout.json");
    const struct {
        // Removing the anchor also removes its comma, so the fpsMeter object still parses and the
        // error concerns the missing key, not the syntax.
        std::string From, To, Key;
    } cases[] = {
        {R"("textSize": 30)", R"("textSize": 0)", "textSize"},
        {R"("fpsMeter": { "anchor": [0, 0], )", R"("fpsMeter": { )", "fpsMeter.anchor"},
        {R"("size": [80, 26])", R"("size": [80])", "battery.size"},
        {R"("batteryFillColor": [0.75, 0.8, 0.75, 0.8])", R"("batteryFillColour": [0.75, 0.8, 0.75, 0.8])",
         "batteryFillColor"},
    };
    for (const auto& c : cases) {
        const std::string path = asset.With(c.From, c.To);
        ASSERT_FALSE(path.empty()) << c.From;
        DiagnosticsLayout t;
        // The file's textSize is 30, so a load that stored values as it read them would lose this
        // -1 in the cases that break another key.
        t.TextSize = -1.0f;
        const std::string error = DiagnosticsLayout::Load(path, t);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.Key), std::string::npos) << "want " << c.Key << " in: " << error;
        EXPECT_EQ(t.TextSize, -1.0f) << "a failed load leaves the caller's layout as it was";
    }
}

} // namespace
} // namespace ringside
