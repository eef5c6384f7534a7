#include "support/FightWorld.h"

#include "platform/engine/AssetFile.h"
#include "platform/engine/IconSet.h"
#include "platform/engine/Image.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/World.h"
#include "scenes/FightSceneTuning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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

// Where the interface shows a picture of a thing, it draws that thing's icon, not a plain shape: the
// hit markers, the upgrade cards and their arrows, the coins, the bonus star, the chest, the settings
// button, and a play badge on every offer paid by a video.
TEST(SceneIcons, EachPictureOfTheInterfaceIsItsIcon) {
    testing::FightWorld fight;
    const InterfaceIcons& icons = fight.Tuning().Icons;
    struct Place {
        std::string Object, Icon;
    };
    const std::vector<Place> places = {
        {"Glove0", icons.HitMarker},
        {"Glove1", icons.HitMarker},
        {"Glove2", icons.HitMarker},
        {"HealthIcon", icons.Health},
        {"PowerIcon", icons.Power},
        {"HealthArrow", icons.UpgradeArrow},
        {"PowerArrow", icons.UpgradeArrow},
        {"CoinIcon", icons.Coin},
        {"RewardCoin", icons.Coin},
        {"ProgressBonusIcon", icons.Bonus},
        {"SettingsIcon", icons.Settings},
        {"HealthUpgrade_adVideoBadge", icons.Video},
        {"PowerUpgrade_adVideoBadge", icons.Video},
        {"GetX5ButtonVideoBadge", icons.Video},
        {"PlusPunchBtnVideoBadge", icons.Video},
        {"TakeBonusBtnVideoBadge", icons.Video},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.Object);
        SceneObject* object = fight.GetWorld().Find(place.Object);
        ASSERT_NE(object, nullptr);
        const Image* image = object->GetComponent<Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->Icon, place.Icon);
        EXPECT_GT(image->Tint.a, 0.0f);
    }
    // The grade colours of the hit markers stand apart from a marker not earned yet and from each other.
    const GameController& gc = fight.Controller();
    const std::vector<Color> grades = {gc.NotBadColor, gc.GoodColor, gc.PerfectColor};
    for (std::size_t i = 0; i < grades.size(); ++i) {
        EXPECT_NE(grades[i], gc.GloveEmptyColor);
        for (std::size_t j = i + 1; j < grades.size(); ++j) {
            EXPECT_NE(grades[i], grades[j]);
        }
    }
}

double Luminance(Color c) {
    auto channel = [](float v) {
        return v <= 0.03928f ? v / 12.92 : std::pow((static_cast<double>(v) + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// The swipe prompt lies on its plate; over the brightest and the darkest floor a level can light, and
// over the ring's canvas, the text keeps a contrast of at least 4.5 to what is under it.
TEST(SceneIcons, SwipePromptReadsOverEveryFloor) {
    testing::FightWorld fight;
    SceneObject* text = fight.GetWorld().Find("SwipeToDodgeText");
    ASSERT_NE(text, nullptr);
    ASSERT_NE(text->Parent(), nullptr);
    const Image* plate = text->Parent()->GetComponent<Image>();
    ASSERT_NE(plate, nullptr);
    const Color ink = text->GetComponent<TextLabel>()->TextColor;
    std::vector<Color> floors = {{1, 1, 1, 1}, {0, 0, 0, 1}, fight.Tuning().Arena.CanvasColor};
    for (const ArenaColor& pair : fight.Tuning().Arena.RayColors) {
        floors.push_back(pair.RayColor);
        floors.push_back(pair.AdditiveArenaColor);
    }
    for (const Color floor : floors) {
        const float a = plate->Tint.a;
        const Color under{plate->Tint.r * a + floor.r * (1 - a), plate->Tint.g * a + floor.g * (1 - a),
                          plate->Tint.b * a + floor.b * (1 - a), 1.0f};
        const double hi = std::max(Luminance(ink), Luminance(under));
        const double lo = std::min(Luminance(ink), Luminance(under));
        EXPECT_GE((hi + 0.05) / (lo + 0.05), 4.5) << floor.r << " " << floor.g << " " << floor.b;
    }
}

} // namespace
} // namespace ringside
