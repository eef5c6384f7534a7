/*
 * Feeds the loader a series of automat files, each with one value spoilt, after proving that the
 * file as it ships loads. Every copy must be refused with its path and the dotted key of the bad
 * value, while the caller's tuning stays as it was.
 */
#include "scenes/AutomatTuning.h"

#include "platform/engine/AssetFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace ringside {
namespace {

TEST(AutomatTuning, ABrokenValueIsNamedWithItsFileAndKeyAndNothingIsKept) {
    std::ifstream in(AssetFile::AssetsFolder() + "/scenes/automat.json");
    std::stringstream text;
    text << in.rdbuf();
    const std::string shipped = text.str();
    AutomatTuning loaded;
    ASSERT_EQ(AutomatTuning::Load("scenes/automat.json", loaded), "");
    // The first cases expect errors about parts.0, which needs at least one part in the list.
    ASSERT_FALSE(loaded.Parts.empty());

    // Each case edits one value of the shipped file.
    const struct {
        // From must match the file's text exactly, spaces included. Renaming a key, as with
        // strapThickness or record, makes the expected one missing while the JSON stays valid.
        std::string From, To, Key;
    } cases[] = {
        {R"("shape": "Box")", R"("shape": "Cube")", "parts.0.shape"},
        {R"("shape": "Box")", R"("shape": "FighterBody")", "parts.0.shape"},
        {R"("size": [0.95, 0.12, 1.05])", R"("size": [0.95, 0, 1.05])", "parts.0.size"},
        {R"("height": 0.6)", R"("height": 0.2)", "bag.height"},
        {R"("mass": 8)", R"("mass": -8)", "bag.mass"},
        {R"("size": [0.07, 0.01])", R"("size": [0.07])", "bars.size"},
        {R"("bandWidth": 1.04)", R"("bandWidth": 0)", "bag.bandWidth"},
        {R"("strapThickness": 0.05)", R"("strapThick": 0.05)", "bag.strapThickness"},
        {R"("color": [1.0, 1.0, 1.0, 1.0] })", R"("color": [1.0, 1.0] })", "bars.color"},
        {R"("record": {)", R"("recorded": {)", "labels.record"},
    };
    // The process id keeps test runs at the same time out of each other's folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("ringside_automat_test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    int index = 0;
    for (const auto& c : cases) {
        std::string edited = shipped;
        // Finds the first match alone, so an edit of a repeated text such as the Box shape must be
        // meant for its first place, here part 0.
        const auto at = edited.find(c.From);
        ASSERT_NE(at, std::string::npos) << c.From;
        edited.replace(at, c.From.size(), c.To);
        const std::string path = (dir / ("automat" + std::to_string(index++) + ".json")).string();
        std::ofstream(path) << edited;
        AutomatTuning t;
        // No accepted file can hold this mass, as the -8 case shows, so finding it afterwards
        // means that nothing was written.
        t.BagMass = -1.0f;
        const std::string error = AutomatTuning::Load(path, t);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.Key), std::string::npos) << "want " << c.Key << " in: " << error;
        EXPECT_EQ(t.BagMass, -1.0f) << "a failed load leaves the caller's tuning as it was";
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace ringside
