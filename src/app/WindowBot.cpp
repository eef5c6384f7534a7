#include "app/WindowBot.h"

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
constexpr double kUpgradeReactionSeconds = 0.1;
constexpr double kPressGapSeconds = 0.1;
// Anything fainter is still fading in (or out): a player would not press it yet.
constexpr float kReadableAlpha = 0.99f;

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

std::optional<int> NumberOn(World& world, const char* name) {
    SceneObject* object = world.Find(name);
    TextLabel* label = object ? object->GetComponent<TextLabel>() : nullptr;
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
    if (watched_ != button) {
        watched_ = button;
        watchedSince_ = world.Time();
    }
    if (world.Time() - watchedSince_ < reaction - kTimeEpsilon) {
        return false;
    }
    const Vector2 at = surface->ScreenCenter();
    world.GetInput().Queue(PointerAction::Press, at);
    world.GetInput().Queue(PointerAction::Release, at);
    watched_ = nullptr;
    busyUntil_ = world.Time() + kPressGapSeconds;
    return true;
}

// True while a window is up, so that nothing behind it is pressed.
bool WindowBot::PlayWindow(World& world) {
    SceneObject* window = world.Find("WinWindow");
    Canvas* canvas = window ? window->GetComponent<Canvas>() : nullptr;
    if (canvas == nullptr || !canvas->IsActive()) {
        return false;
    }
    SceneObject* chest = world.Find("ChestWindow");
    if (chest != nullptr && chest->IsVisibleInScene()) {
        if (takeVideoOffers_ && PressWhenRead(world, world.Find("TakeBonusBtn"), kWindowReactionSeconds)) {
            return true;
        }
        PressWhenRead(world, world.Find("NoThxBtnBonus"), kWindowReactionSeconds);
        return true;
    }
    if (takeVideoOffers_) {
        if (PressWhenRead(world, world.Find("GetX5Button"), kWindowReactionSeconds) ||
            PressWhenRead(world, world.Find("PlusPunchBtn"), kWindowReactionSeconds)) {
            return true;
        }
        // An offer the player cannot take (no video yet) leaves the no-thanks button.
        if (Pressable(world.Find("GetX5Button")) || Pressable(world.Find("PlusPunchBtn"))) {
            return true;
        }
    }
    PressWhenRead(world, world.Find("NoThxBtn"), kWindowReactionSeconds);
    return true;
}

bool WindowBot::CanBuy(World& world) const {
    const SceneObject* button = world.Find(nextIsHealth_ ? "HealthUpgrade_coins" : "PowerUpgrade_coins");
    const InputSurface* surface = button ? button->GetComponent<InputSurface>() : nullptr;
    if (!surface || !surface->CanReceive()) {
        return false;
    }
    const std::optional<int> coins = NumberOn(world, "TotalCoinsAmount");
    const std::optional<int> cost =
        NumberOn(world, nextIsHealth_ ? "HealthUpgradeCoinsText" : "PowerUpgradeCoinsText");
    return coins && cost && *coins >= *cost;
}

void WindowBot::PlayUpgrades(World& world) {
    const char* button = nextIsHealth_ ? "HealthUpgrade_coins" : "PowerUpgrade_coins";
    const char* price = nextIsHealth_ ? "HealthUpgradeCoinsText" : "PowerUpgradeCoinsText";
    const std::optional<int> coins = NumberOn(world, "TotalCoinsAmount");
    const std::optional<int> cost = NumberOn(world, price);
    if (!coins || !cost || *coins < *cost) {
        return;
    }
    if (PressWhenRead(world, world.Find(button), kUpgradeReactionSeconds)) {
        nextIsHealth_ = !nextIsHealth_;
        ++purchases_;
    }
}

} // namespace ringside
