/*
 * Checks the arena file against the rules that its loader and the scene rely on. The first test
 * loads the file as it ships and compares related values; the second writes edited copies to a
 * temporary folder and expects each to be refused. A refusal is a non-empty string with the path
 * and the dotted key, and it leaves the caller's object unchanged.
 */
#include "scenes/ArenaTuning.h"

#include "platform/engine/AssetFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace ringside {
namespace {

// A file that cannot be opened gives an empty string, so check the result before editing it.
std::string ShippedArena() {
    std::ifstream in(AssetFile::AssetsFolder() + "/scenes/arena.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ArenaTuning, TheShippedFileLoadsWithAStandOfSeatsAndAColourPerRope) {
    ArenaTuning t;
    ASSERT_EQ(ArenaTuning::Load("scenes/arena.json", t), "");
    EXPECT_EQ(t.PadColors.size(), 4u);
    EXPECT_EQ(t.RopeColors.size(), t.RopeHeights.size());
    EXPECT_LE(t.AnimatedTiers, t.Tiers);
    EXPECT_FALSE(t.RayColors.empty());
    // The cast drops the fraction, so at least one whole seat must fit: a width of 0.6 with a
    // spacing of 0.7 would give 0.
    EXPECT_GT(static_cast<int>(t.StandHalf(0) * 2 / t.SeatSpacing), 0);
}

TEST(ArenaTuning, ABrokenValueIsNamedWithItsFileAndKeyAndNothingIsKept) {
    const std::string shipped = ShippedArena();
    ASSERT_FALSE(shipped.empty());
    // Each case edits one value of the shipped file.
    const struct {
        // The skins edit moves the old list under another key, which keeps the JSON valid while
        // skins itself is empty.
        std::string From, To, Key;
    } cases[] = {
        {R"("half": 3.0)", R"("half": 0)", "ring.half"},
        {R"("ropeColors": [[0.96, 0.96, 0.96], )", R"("ropeColors": [)", "ring.ropeColors"},
        {R"([0.15, 0.3, 0.9], [0.92, 0.92, 0.92]])", R"([0.15, 0.3, 0.9]])", "ring.padColors"},
        {R"("segments": 4)", R"("segments": 0)", "stands.segments"},
        {R"("animatedTiers": 3)", R"("animatedTiers": 6)", "crowd.animatedTiers"},
        {R"("seed": 7)", R"("seed": "seven")", "crowd.seed"},
        {R"("skins": [)", R"("skins": [], "unused": [)", "crowd.skins"},
    };
    const auto dir =
        std::filesystem::temp_directory_path() / ("ringside_arena_test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    int index = 0;
    for (const auto& c : cases) {
        std::string text = shipped;
        const auto at = text.find(c.From);
        ASSERT_NE(at, std::string::npos) << c.From;
        text.replace(at, c.From.size(), c.To);
        const std::string path = (dir / ("arena" + std::to_string(index++) + ".json")).string();
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // Load opens it.
        std::ofstream(path) << text;
        ArenaTuning t;
        t.RingHalf = -1.0f;
        const std::string error = ArenaTuning::Load(path, t);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.Key), std::string::npos) << "want " << c.Key << " in: " << error;
        EXPECT_EQ(t.RingHalf, -1.0f) << "a failed load leaves the caller's tuning as it was";
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace ringside
