#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/InputSurface.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/TextLabel.h"
#include "support/FightWorld.h"
#include "support/SeenAlpha.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace ringside::testing {
namespace {

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.Min.x >= outer.Min.x && inner.Min.y >= outer.Min.y && inner.Max.x <= outer.Max.x &&
           inner.Max.y <= outer.Max.y;
}

// Every button of the menu with a surface the player can press, by name.
std::vector<const SceneObject*> Buttons(const SceneObject& panel) {
    std::vector<const SceneObject*> buttons;
    std::vector<const SceneObject*> open{&panel};
    while (!open.empty()) {
        const SceneObject* o = open.back();
        open.pop_back();
        if (o != &panel && o->GetComponent<InputSurface>()) {
            buttons.push_back(o);
        }
        for (const SceneObject* child : o->Children()) {
            open.push_back(child);
        }
    }
    return buttons;
}

TEST(MiniGameMenu, EveryButtonAndTextLiesInsideThePanelOnPhoneAndLandscapeScreens) {
    FightWorld fight;
    World& world = fight.GetWorld();
    fight.Controller().OnOffMinigamesGrid();
    fight.Step();
    const SceneObject* panel = world.Find("MenuPanel");
    ASSERT_NE(panel, nullptr);
    // Seven attack games, two dodge games, six levels and the close button.
    ASSERT_EQ(Buttons(*panel).size(), 16u);
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1080, 2340}, std::pair{1280, 720}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        world.SetScreenSize(w, h);
        const Rect screen = Canvas::ScreenRect(world);
        const Rect panelRect = panel->GetComponent<RectTransform>()->WorldRect();
        EXPECT_TRUE(Inside(panelRect, screen));
        std::vector<const SceneObject*> open{panel};
        while (!open.empty()) {
            const SceneObject* o = open.back();
            open.pop_back();
            for (const SceneObject* child : o->Children()) {
                open.push_back(child);
            }
            const auto* rect = o->GetComponent<RectTransform>();
            if (o != panel && rect && (o->GetComponent<InputSurface>() || o->GetComponent<TextLabel>())) {
                EXPECT_TRUE(Inside(rect->WorldRect(), panelRect)) << o->Name();
            }
        }
    }
}

// The difficulty row as the player sees it after choosing games in the menu: greyed while neither
// chosen game takes the shared level, with a line naming each chosen game that does not.
TEST(MiniGameMenu, DifficultyRowIsShownAsNotApplyingToTheGamesThatDoNotTakeTheLevel) {
    FightWorld fight;
    World& world = fight.GetWorld();
    fight.Controller().OnOffMinigamesGrid();
    fight.Step();
    const SceneObject* level = world.Find("DifficultyHard");
    const TextLabel* attackNote = world.Find("DifficultyNote")->GetComponent<TextLabel>();
    const TextLabel* dodgeNote = world.Find("DifficultyDodgeNote")->GetComponent<TextLabel>();
    ASSERT_NE(level, nullptr);
    // Once the waiting screen has faded in; the game starts with the aim and the swipe.
    ASSERT_TRUE(
        fight.StepUntil([&] { return CanvasGroup::EffectiveAlpha(*world.Find("MiniGamesGrid")) == 1.0f; }));
    EXPECT_EQ(CanvasGroup::EffectiveAlpha(*level), 1.0f);
    EXPECT_EQ(attackNote->Text, "");
    EXPECT_EQ(dodgeNote->Text, "SWIPE GETS HARDER AS YOU CLIMB");
    const struct {
        int Attack;
        int Dodge;
        float Alpha;
        std::string AttackNote;
        std::string DodgeNote;
    } cases[] = {
        {3, 6, 0.35f, "PENDULUM GETS HARDER AS YOU CLIMB", "SWIPE GETS HARDER AS YOU CLIMB"},
        {4, 6, 1.0f, "", "SWIPE GETS HARDER AS YOU CLIMB"},
        {6, 0, 0.35f, "SLINGSHOT PLAYS THE SAME AT EVERY DIFFICULTY",
         "SLOW-MO PLAYS THE SAME AT EVERY DIFFICULTY"},
        {0, 0, 1.0f, "", "SLOW-MO PLAYS THE SAME AT EVERY DIFFICULTY"},
        {3, 0, 0.35f, "PENDULUM GETS HARDER AS YOU CLIMB", "SLOW-MO PLAYS THE SAME AT EVERY DIFFICULTY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Attack) + "/" + std::to_string(c.Dodge));
        fight.TapObject("AttackButton" + std::to_string(c.Attack));
        fight.Step();
        fight.TapObject("DodgeButton" + std::to_string(c.Dodge));
        fight.Step();
        EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*level), c.Alpha);
        EXPECT_EQ(attackNote->Text, c.AttackNote);
        EXPECT_EQ(dodgeNote->Text, c.DodgeNote);
        EXPECT_TRUE(fight.Controller().WhichAttackMiniGameUse[static_cast<std::size_t>(c.Attack)]);
        EXPECT_TRUE(fight.Controller().WhichDodgeMiniGameUse[static_cast<std::size_t>(c.Dodge)]);
    }
    // A greyed level still sets the shared level, which the next game that takes it uses.
    fight.TapObject("AttackButton3");
    fight.Step();
    fight.TapObject("DifficultyHard");
    fight.Step();
    EXPECT_EQ(fight.Controller().CurrentMiniGamesDifficulty, DifficultyLevels::Hard);

    // Every game's button says, in a player's words, how it is played; no button names a level.
    const std::pair<const char*, const char*> lines[] = {
        {"AttackButton0HowTo", "TAP WHEN THE AIM IS BIGGEST"},
        {"AttackButton1HowTo", "HOLD, STOP IN THE OUTER RING"},
        {"AttackButton2HowTo", "TAP WHEN IT IS IN THE ZONE"},
        {"AttackButton3HowTo", "TAP WHEN IT IS UPRIGHT"},
        {"AttackButton4HowTo", "HOLD, STOP IN THE TOP BAND"},
        {"AttackButton5HowTo", "HOLD, STOP IN THE OUTER BAND"},
        {"AttackButton6HowTo", "DRAG AND RELEASE ON THE AIM"},
        {"DodgeButton0HowTo", "TAP WHEN IT IS IN THE ZONE"},
        {"DodgeButton6HowTo", "SWIPE THE WAY IT SWINGS"}};
    for (const auto& [name, text] : lines) {
        ASSERT_NE(world.Find(name), nullptr) << name;
        const TextLabel& label = *world.Find(name)->GetComponent<TextLabel>();
        EXPECT_EQ(label.Text, text) << name;
        EXPECT_GT(SeenAlpha(label.Object()), 0.9f) << name;
    }
    for (const TextLabel* label : world.FindComponents<TextLabel>()) {
        bool inMenu = false;
        for (const SceneObject* o = &label->Object(); o; o = o->Parent()) {
            inMenu = inMenu || o->Name() == "MiniGamesGrid";
        }
        if (inMenu) {
            EXPECT_EQ(label->Text.find("LEVEL"), std::string::npos)
                << label->Object().Name() << ": " << label->Text;
        }
    }

    fight.TapObject("MenuClose");
    fight.Step();
    EXPECT_FALSE(world.Find("MiniGamesGrid")->IsVisibleInScene());
}

// While the menu is open its backdrop takes the taps that miss the panel: one closes the menu and
// opens nothing underneath (here the settings button); a tap on the panel between its buttons keeps it open.
TEST(MiniGameMenu, BackdropClosesTheMenuAndKeepsTapsFromWhatLiesUnder) {
    FightWorld fight;
    World& world = fight.GetWorld();
    const SceneObject* menu = world.Find("MiniGamesGrid");
    auto tapAt = [&](const char* name) {
        const Vector2 at = Canvas::InterfaceToScreen(
            world, world.Find(name)->GetComponent<RectTransform>()->WorldRect().Center());
        world.GetInput().Queue(PointerAction::Press, at);
        world.GetInput().Queue(PointerAction::Release, at);
        fight.Step(2);
    };
    ASSERT_TRUE(fight.StepUntil([&] { return fight.Controller().CurrentGameState == GameState::Calm; }));
    fight.TapObject("GridToggle");
    fight.Step(2);
    ASSERT_TRUE(menu->IsVisibleInScene());
    tapAt("MenuTitle");
    EXPECT_TRUE(menu->IsVisibleInScene());
    tapAt("SettingsButton");
    EXPECT_FALSE(menu->IsVisibleInScene());
    fight.Step(30);
    EXPECT_FALSE(world.Find("SettingsCard")->IsVisibleInScene() &&
                 CanvasGroup::EffectiveAlpha(*world.Find("SettingsCard")) > 0.0f);
    EXPECT_EQ(fight.Controller().CurrentGameState, GameState::Calm);
    // The toggle lies above the backdrop and closes the menu as it opened it.
    fight.TapObject("GridToggle");
    fight.Step(2);
    EXPECT_TRUE(menu->IsVisibleInScene());
    fight.TapObject("GridToggle");
    fight.Step(2);
    EXPECT_FALSE(menu->IsVisibleInScene());
}

} // namespace
} // namespace ringside::testing
