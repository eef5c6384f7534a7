#include "platform/engine/CanvasGroup.h"
#include "platform/engine/RectTransform.h"
#include "platform/services/RewardedVideosScripted.h"
#include "progression/NumbersDin.h"
#include "progression/ProgressionBridge.h"
#include "saves/PlayerSaves.h"
#include "support/DrawnText.h"
#include "support/FightWorld.h"
#include "support/SeenAlpha.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ringside::testing {
namespace {

// What the player sees of one floating number on a frame: how far its box has moved from where it
// was made (interface units, y up) and the alpha it is drawn with.
struct Seen {
    float Drift;
    float Alpha;
};

NumbersDin* OnlyNumber(Transform* parent) {
    for (SceneObject* child : parent->Owner().Children()) {
        if (auto* n = child->GetComponent<NumbersDin>()) {
            return n;
        }
    }
    return nullptr;
}

// A Health upgrade bought with coins makes two numbers: the price sinking from the coin label and
// the health gained rising from the player's bar. Both drift and fade over their one second.
TEST(FloatingNumbers, DriftAndFadeOverTheirSecond) {
    ScriptedRewardedVideos ads(true);
    RewardedVideos::Scope scope(ads);
    auto fight = std::make_unique<FightWorld>();
    fight->Step(120); // the pre-fight interface has faded in
    ProgressionBridge& bridge = *ProgressionBridge::Instance;
    PlayerSaves::Instance->CurrentUserInfo.Coins = 60;
    bridge.ClickedHP();

    struct Case {
        const char* Name;
        Transform* Parent;
        float Direction; // -1 sinks, +1 rises
    };
    const std::vector<Case> cases = {{"price", bridge.CoinsNumbersParent, -1.0f},
                                     {"health gained", bridge.HpPlayerNumbersParent, 1.0f}};
    std::vector<NumbersDin*> numbers;
    std::vector<float> startY;
    for (const Case& c : cases) {
        NumbersDin* n = OnlyNumber(c.Parent);
        ASSERT_NE(n, nullptr) << c.Name;
        numbers.push_back(n);
        startY.push_back(n->Object().GetComponent<RectTransform>()->WorldRect().Center().y);
    }
    auto seen = [&](std::size_t i) {
        const SceneObject& o = numbers[i]->Object();
        return Seen{(o.GetComponent<RectTransform>()->WorldRect().Center().y - startY[i]) *
                        cases[i].Direction,
                    CanvasGroup::EffectiveAlpha(o)};
    };

    // Frame by frame from the click: {frames stepped so far, samples}.
    std::vector<std::vector<Seen>> samples(cases.size());
    int stepped = 0;
    for (int frame : {1, 6, 15, 30, 45, 58}) {
        fight->Step(frame - stepped);
        stepped = frame;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            samples[i].push_back(seen(i));
        }
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].Name);
        const std::vector<Seen>& s = samples[i];
        EXPECT_LT(s[0].Alpha, 0.5f);  // pops in
        EXPECT_GT(s[1].Alpha, 0.95f); // fully seen within a tenth of a second
        EXPECT_GT(s[3].Alpha, 0.95f);
        EXPECT_LT(s[4].Alpha, s[3].Alpha); // then fades
        EXPECT_LT(s[5].Alpha, 0.05f);      // all but gone just before it is removed
        for (std::size_t k = 1; k < s.size(); ++k) {
            EXPECT_GT(s[k].Drift, s[k - 1].Drift) << "sample " << k; // keeps moving its own way
        }
        EXPECT_GT(s[5].Drift, 100.0f);
    }
    fight->Step(2);
    EXPECT_EQ(OnlyNumber(bridge.CoinsNumbersParent), nullptr);
    EXPECT_EQ(OnlyNumber(bridge.HpPlayerNumbersParent), nullptr);
}

// Both upgrades bought a moment apart: the numbers on screen (the coin total, the prices, the health
// gained, the bars' figures) are each drawn clear of the others on every frame, and only the latest
// price floats.
TEST(FloatingNumbers, TwoUpgradesInARowDrawNoNumberOverAnother) {
    ScriptedRewardedVideos ads(true);
    RewardedVideos::Scope scope(ads);
    auto fight = std::make_unique<FightWorld>();
    fight->Step(120);
    ProgressionBridge& bridge = *ProgressionBridge::Instance;
    PlayerSaves::Instance->CurrentUserInfo.Coins = 100;
    bridge.ClickedHP();
    fight->Step(13);
    bridge.ClickedPower();
    ASSERT_EQ(PlayerSaves::Instance->CurrentUserInfo.Coins.Get(), 0);

    for (int frame = 0; frame < 70; ++frame) {
        fight->Step(1);
        std::vector<const TextLabel*> seen;
        int prices = 0;
        for (TextLabel* label : fight->GetWorld().ActiveComponents<TextLabel>()) {
            const bool number = !label->Text.empty() &&
                                label->Text.find_first_not_of("0123456789") == std::string::npos;
            if (number && SeenAlpha(label->Object()) > 0.01f) {
                seen.push_back(label);
                prices += label->Object().Parent()->Parent() == &bridge.CoinsNumbersParent->Owner() ? 1 : 0;
            }
        }
        EXPECT_LE(prices, 1) << "frame " << frame;
        for (std::size_t i = 0; i < seen.size(); ++i) {
            for (std::size_t k = i + 1; k < seen.size(); ++k) {
                EXPECT_FALSE(Overlap(DrawnTextBox(*seen[i]), DrawnTextBox(*seen[k])))
                    << "frame " << frame << ": \"" << seen[i]->Text << "\" (" << seen[i]->Object().Name()
                    << ") and \"" << seen[k]->Text << "\" (" << seen[k]->Object().Name() << ")";
            }
        }
    }
}

} // namespace
} // namespace ringside::testing
