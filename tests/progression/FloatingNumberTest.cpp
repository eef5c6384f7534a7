#include "core/HpBarController.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/services/RewardedVideosScripted.h"
#include "progression/NumbersDin.h"
#include "progression/ProgressionBridge.h"
#include "saves/PlayerSaves.h"
#include "support/DrawnText.h"
#include "support/FightWorld.h"
#include "support/SeenAlpha.h"

#include <gtest/gtest.h>

#include <cmath>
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
    const std::int32_t gained =
        PlayerSaves::Instance->CurrentGeneralConfig.CurrentBalanceConfig.GetUpgradeCountHP();
    bridge.ClickedHP();

    struct Case {
        const char* Name;
        Transform* Parent;
        float Direction; // -1 sinks, +1 rises
        float LeastDrift;
        std::string Text; // signed: what is taken and what is given
    };
    const std::vector<Case> cases = {
        {"price", bridge.CoinsNumbersParent, -1.0f, 100.0f, "-50"},
        {"health gained", bridge.HpPlayerNumbersParent, 1.0f, 50.0f, "+" + std::to_string(gained)}};
    std::vector<NumbersDin*> numbers;
    std::vector<float> startY;
    for (const Case& c : cases) {
        NumbersDin* n = OnlyNumber(c.Parent);
        ASSERT_NE(n, nullptr) << c.Name;
        EXPECT_EQ(n->Text_->Text, c.Text) << c.Name;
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
        EXPECT_GT(s[5].Drift, cases[i].LeastDrift);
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
            const bool number =
                !label->Text.empty() && label->Text.find_first_not_of("+-0123456789") == std::string::npos;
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

// A health gain rises from the player's bar at the top of the screen: on every phone size it stays
// wholly on screen, plate and all, for as long as it is seen.
TEST(FloatingNumbers, AHealthGainStaysOnScreenAtEveryPhoneSize) {
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1080, 1920}, std::pair{1080, 2340}}) {
        ScriptedRewardedVideos ads(true);
        RewardedVideos::Scope scope(ads);
        auto fight = std::make_unique<FightWorld>();
        fight->GetWorld().SetScreenSize(width, height);
        fight->Step(120);
        ProgressionBridge& bridge = *ProgressionBridge::Instance;
        PlayerSaves::Instance->CurrentUserInfo.Coins = 60;
        bridge.ClickedHP();
        NumbersDin* gain = OnlyNumber(bridge.HpPlayerNumbersParent);
        ASSERT_NE(gain, nullptr);
        const Rect screen = Canvas::ScreenRect(fight->GetWorld());
        for (int frame = 1; frame < 60; ++frame) {
            fight->Step(1);
            if (SeenAlpha(gain->Object()) < 0.01f) {
                continue;
            }
            for (const Rect& drawn : {gain->Plate->DrawnRect(), DrawnTextBox(*gain->Text_)}) {
                EXPECT_GE(drawn.Min.y, screen.Min.y) << width << "x" << height << " frame " << frame;
                EXPECT_LE(drawn.Max.y, screen.Max.y) << width << "x" << height << " frame " << frame;
                EXPECT_GE(drawn.Min.x, screen.Min.x) << width << "x" << height << " frame " << frame;
            }
        }
    }
}

// Contrast as the web's accessibility guidelines measure it, from relative luminance.
float Luminance(Color c) {
    auto channel = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}
float Contrast(Color a, Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
Color Over(Color top, Color under) {
    return {top.r * top.a + under.r * (1.0f - top.a), top.g * top.a + under.g * (1.0f - top.a),
            top.b * top.a + under.b * (1.0f - top.a), 1.0f};
}

// Every number drawn on a health bar reads against what lies behind it there: the bar's own figure
// against its fill and its dark back, and each floating number (damage on either bar, health gained)
// against its plate over the fill and over the back. The back is see-through, so it is taken over
// both black and white floor. At least 4.5 : 1, the guidelines' figure for normal text.
TEST(FloatingNumbers, NumbersOnTheHealthBarsReadAgainstTheBarBehindThem) {
    ScriptedRewardedVideos ads(true);
    RewardedVideos::Scope scope(ads);
    FightWorld fight;
    fight.Step(120);
    ProgressionBridge& bridge = *ProgressionBridge::Instance;
    GameController& gc = fight.Controller();
    struct Bar {
        const char* Name;
        HpBarController* Hp;
    };
    // What each number shows is read as it appears: the health gain is gone (destroyed) once it has
    // floated, before the damage numbers take its place.
    struct Seen {
        std::string Name;
        const SceneObject* OnBar = nullptr;
        Color Text, Plate;
    };
    std::vector<Seen> numbers;
    const auto see = [&numbers](const std::string& name, NumbersDin* number) {
        ASSERT_NE(number, nullptr) << name;
        const TextLabel& shown = number->Text_->Object().IsShown() ? *number->Text_ : *number->TextR;
        numbers.push_back({name, number->Object().Parent()->Parent(), shown.TextColor,
                           number->Plate->Object().GetComponent<Image>()->Tint});
    };
    PlayerSaves::Instance->CurrentUserInfo.Coins = 60;
    bridge.ClickedHP();
    see("health gained", OnlyNumber(bridge.HpPlayerNumbersParent));
    fight.Step(70);
    bridge.CreateDamageNumbers(16, true);
    see("damage on the player's bar", OnlyNumber(bridge.HpPlayerNumbersParent));
    bridge.CreateDamageNumbers(16, false);
    see("damage on the enemy's bar", OnlyNumber(bridge.HpEnemyNumbersParent));
    for (const Bar& bar : {Bar{"player", gc.PlayerHP}, Bar{"enemy", gc.EnemyHP}}) {
        const Color fill = bar.Hp->HpFill->Tint;
        const Color back = bar.Hp->Object().GetComponent<Image>()->Tint;
        const std::vector<Color> behind = {fill, Over(back, {0, 0, 0, 1}), Over(back, {1, 1, 1, 1})};
        for (const Color& under : behind) {
            EXPECT_GE(Contrast(bar.Hp->TextHP->TextColor, under), 4.5f) << bar.Name << "'s figure";
        }
        for (const Seen& number : numbers) {
            if (number.OnBar != &bar.Hp->Object()) {
                continue; // on the other bar
            }
            for (const Color& under : behind) {
                EXPECT_GE(Contrast(number.Text, Over(number.Plate, under)), 4.5f) << number.Name;
            }
        }
    }
}

} // namespace
} // namespace ringside::testing
