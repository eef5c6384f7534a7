/*
 * Plays the windows and the upgrade panel by queueing taps at the centres of buttons. BeforeFrame
 * first waits out the pause after the last tap, then gives PlayWindow its turn, and tries an
 * upgrade only when no window is up. Both go through PressWhenRead, which remembers one watched
 * button and since when, so a tap takes several calls to ripen. FindScreen supplies the objects
 * they work on and keeps them for as long as the fight's controller lives.
 */
#include "app/WindowBot.h"

#include "core/GameController.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/InputSurface.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/World.h"

#include <charconv>
#include <optional>
#include <string>

namespace ringside {
namespace {
// A window's choice is read before it is pressed; the upgrade buttons are known by heart, and
// both purchases of a pause fit before the other bot's tap on the prompt (0.6 s).
constexpr double kWindowReactionSeconds = 0.3;
// With the gap below, a first button seen at 0 is pressed at 0.1, the bot is free at 0.2 and the
// second press follows at about 0.3 s, give or take a frame.
constexpr double kUpgradeReactionSeconds = 0.1;
constexpr double kPressGapSeconds = 0.1;
// Anything fainter is still fading in (or out): a player would not press it yet.
constexpr float kReadableAlpha = 0.99f;

// Accepts null, so callers can pass objects that the scene does not have. The result is null
// unless the button takes input and has faded in.
InputSurface* Pressable(SceneObject* object) {
    if (object == nullptr) {
        return nullptr;
    }
    InputSurface* surface = object->GetComponent<InputSurface>();
    if (surface == nullptr || !surface->CanReceive() ||
        CanvasGroup::EffectiveAlpha(*object) < kReadableAlpha) {
        return nullptr;
    }
    return surface;
}

TextLabel* LabelOf(World& world, const char* name) {
    SceneObject* object = world.Find(name);
    return object ? object->GetComponent<TextLabel>() : nullptr;
}

// The whole text must be one number that fits an int: "120" gives 120, while "1,200", an empty
// label or an overflowing value gives nothing. Callers then make no purchase instead of acting on
// part of a price.
std::optional<int> NumberOn(const TextLabel* label) {
    if (label == nullptr) {
        return std::nullopt;
    }
    int value = 0;
    const char* begin = label->Text.data();
    const char* end = begin + label->Text.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace

const WindowBot::Screen& WindowBot::FindScreen(World& world) const {
    const GameController* gc = GameController::Instance;
    // Without a controller the cache is emptied, and callers treat the null pointers as nothing to
    // press.
    if (gc == nullptr) {
        screen_ = Screen();
        return screen_;
    }
    // A fresh Screen holds an empty weak_ptr, which counts as expired, so the first call goes on
    // to the search. Later calls search again only after the controller has gone, so an object not
    // found now stays null until then.
    if (!screen_.Scene.expired()) {
        return screen_;
    }
    screen_ = Screen();
    screen_.Scene = gc->LifetimeToken();
    screen_.WinWindow = world.Find("WinWindow");
    screen_.ChestWindow = world.Find("ChestWindow");
    screen_.TakeBonus = world.Find("TakeBonusBtn");
    screen_.NoThanksBonus = world.Find("NoThxBtnBonus");
    screen_.TakeX5 = world.Find("GetX5Button");
    screen_.ExtraPunch = world.Find("PlusPunchBtn");
    screen_.NoThanks = world.Find("NoThxBtn");
    screen_.BuyHealth = world.Find("HealthUpgrade_coins");
    screen_.BuyPower = world.Find("PowerUpgrade_coins");
    screen_.Coins = LabelOf(world, "TotalCoinsAmount");
    screen_.HealthPrice = LabelOf(world, "HealthUpgradeCoinsText");
    screen_.PowerPrice = LabelOf(world, "PowerUpgradeCoinsText");
    return screen_;
}

void WindowBot::BeforeFrame(World& world) {
    if (world.Time() < busyUntil_) {
        return;
    }
    if (!PlayWindow(world)) {
        PlayUpgrades(world);
    }
}

bool WindowBot::PressWhenRead(World& world, SceneObject* button, double reaction) {
    InputSurface* surface = Pressable(button);
    if (surface == nullptr) {
        return false;
    }
    // Another button starts the clock afresh. With a reaction of 0.3 s, a button first seen at
    // 10.0 is pressed at 10.3, and the bot then rests until 10.4.
    if (watched_ != button) {
        watched_ = button;
        watchedSince_ = world.Time();
    }
    // The tolerance keeps rounding in the summed frame times from delaying the press by a frame.
    if (world.Time() - watchedSince_ < reaction - kTimeEpsilon) {
        return false;
    }
    const Vector2 at = surface->ScreenCenter();
    world.GetInput().Queue(PointerAction::Press, at);
    world.GetInput().Queue(PointerAction::Release, at);
    // Forgetting the button means that a second press on it needs a full reaction time again.
    watched_ = nullptr;
    busyUntil_ = world.Time() + kPressGapSeconds;
    return true;
}

// True while a window is up, so that nothing behind it is pressed.
bool WindowBot::PlayWindow(World& world) {
    const Screen& screen = FindScreen(world);
    Canvas* canvas = screen.WinWindow ? screen.WinWindow->GetComponent<Canvas>() : nullptr;
    if (canvas == nullptr || !canvas->IsActive()) {
        return false;
    }
    // The chest lies within the win window's turn and is handled first. Both returns are true, so
    // the buttons further down are not tried while it shows.
    if (screen.ChestWindow != nullptr && screen.ChestWindow->IsVisibleInScene()) {
        if (takeVideoOffers_ && PressWhenRead(world, screen.TakeBonus, kWindowReactionSeconds)) {
            return true;
        }
        PressWhenRead(world, screen.NoThanksBonus, kWindowReactionSeconds);
        return true;
    }
    if (takeVideoOffers_) {
        if (PressWhenRead(world, screen.TakeX5, kWindowReactionSeconds) ||
            PressWhenRead(world, screen.ExtraPunch, kWindowReactionSeconds)) {
            return true;
        }
        // An offer the player cannot take (no video yet) leaves the no-thanks button.
        if (Pressable(screen.TakeX5) || Pressable(screen.ExtraPunch)) {
            // An offer is ready but still being read. Going on to the no-thanks button would make
            // that the watched one and restart the clock.
            return true;
        }
    }
    PressWhenRead(world, screen.NoThanks, kWindowReactionSeconds);
    return true;
}

// Presses nothing and changes no turn, so it can be asked at any time. It looks only at the
// upgrade whose turn it is, and coins equal to the price are enough.
bool WindowBot::CanBuy(World& world) const {
    const Screen& screen = FindScreen(world);
    const SceneObject* button = nextIsHealth_ ? screen.BuyHealth : screen.BuyPower;
    const InputSurface* surface = button ? button->GetComponent<InputSurface>() : nullptr;
    if (!surface || !surface->CanReceive()) {
        return false;
    }
    const std::optional<int> coins = NumberOn(screen.Coins);
    const std::optional<int> cost = NumberOn(nextIsHealth_ ? screen.HealthPrice : screen.PowerPrice);
    return coins && cost && *coins >= *cost;
}

void WindowBot::PlayUpgrades(World& world) {
    const Screen& screen = FindScreen(world);
    const std::optional<int> coins = NumberOn(screen.Coins);
    const std::optional<int> cost = NumberOn(nextIsHealth_ ? screen.HealthPrice : screen.PowerPrice);
    // If the upgrade in turn is too dear, the other is not tried: with 40 coins, Health at 50 and
    // Power at 30, the bot waits.
    if (!coins || !cost || *coins < *cost) {
        return;
    }
    if (PressWhenRead(world, nextIsHealth_ ? screen.BuyHealth : screen.BuyPower, kUpgradeReactionSeconds)) {
        // The turn changes only after a press, so waiting or an unready button does not skip an
        // upgrade. The counter counts these presses.
        nextIsHealth_ = !nextIsHealth_;
        ++purchases_;
    }
}

} // namespace ringside
