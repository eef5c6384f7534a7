#include "support/FightWorld.h"

#include "platform/engine/AssetFile.h"
#include "platform/engine/IconSet.h"
#include "platform/engine/Image.h"

#include <gtest/gtest.h>

namespace ringside {
namespace {

// A misspelt icon name draws nothing at all, so every name the scenes and the data use must be one
// the painter bakes.
TEST(SceneIcons, EveryIconTheScenesAndTheDataNameIsInTheShippedSet) {
    IconSet set;
    ASSERT_EQ(set.Load("icons.json"), "");
    testing::FightWorld fight;
    int icons = 0;
    for (const Image* image : fight.GetWorld().FindComponents<Image>()) {
        if (!image->Icon.empty()) {
            ++icons;
            EXPECT_NE(set.CodePoint(image->Icon), 0) << image->Object().Name() << ": " << image->Icon;
        }
    }
    EXPECT_GT(icons, 0);
    AssetFile file = AssetFile::Load("icons.json");
    for (const char* key : {"enemyIcons.normal", "enemyIcons.automat"}) {
        const std::string name = file.Text(key);
        EXPECT_NE(set.CodePoint(name), 0) << key << ": " << name;
    }
    EXPECT_TRUE(file.Ok()) << file.Error();
}

} // namespace
} // namespace ringside
