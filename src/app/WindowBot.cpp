/*
 * Plays the screens between fights by reading labels and pressing buttons through the pointer
 * queue. Before a frame an open window is served first, and the upgrade panel gets its turn only
 * when no window is up. Presses go through PressWhenRead, which waits out a reaction time and then
 * keeps the bot idle for a moment. Random choices about videos are drawn once and remembered, for
 * a window until it closes and for upgrades until the next fight. Scene objects are looked up once
 * and kept while the fight scene's controller lives.
 */
#include "app/WindowBot.h"

#include "app/FlagValues.h"

#include "core/GameController.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/InputSurface.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/World.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>

namespace ringside {
namespace {
// A window's choice is read before it is pressed; the upgrade buttons are known by heart, and
// both purchases of a pause fit before the other bot's tap on the prompt (0.6 s).
constexpr double kWindowReactionSeconds = 0.3;
constexpr double kUpgradeReactionSeconds = 0.1;
// Two purchases take about 0.3 s: the first button is read for 0.1 s and pressed, the bot pauses
// 0.1 s, and the second is read for another 0.1 s.
constexpr double kPressGapSeconds = 0.1;
// Anything fainter is still fading in (or out): a player would not press it yet.
constexpr float kReadableAlpha = 0.99f;

// Accepts null, so the results of a failed World::Find can be passed on unchecked; a missing
// button then simply counts as not pressable.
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

// The whole text has to be one integer. "120" gives 120, while an empty label, "1.2K", " 12" or a
// value too large for int gives nullopt, so a half-read number is not taken for a price.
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

std::optional<UpgradePlan> ParseUpgradePlan(const std::string& text) {
    if (text == "alternate") {
        return UpgradePlan::Alternate;
    }
    if (text == "health") {
        return UpgradePlan::Health;
    }
    if (text == "power") {
        return UpgradePlan::Power;
    }
    if (text == "cheapest") {
        return UpgradePlan::Cheapest;
    }
    if (text == "none") {
        return UpgradePlan::None;
    }
    return std::nullopt;
}

std::optional<double> PlayerModel::ParseWatch(const std::string& text) {
    double value = 0.0;
    // ParseNumberInRange hands back an error text, so an empty result means success.
    if (!ParseNumberInRange(text, 0.0, 1.0, value).empty()) {
        return std::nullopt;
    }
    return value;
}

// The window bot's own stream, apart from the other bot's (seeded with the same run seed).
WindowBot::WindowBot(PlayerModel model, std::uint64_t seed)
    : model_(model), random_(static_cast<std::uint32_t>((seed * 0x9E3779B97F4A7C15ull) >> 32) ^ 0x5A17u) {
    // Room for every offer one window holds, taken now rather than in the frame a window opens.
    offers_.reserve(8);
}

// A default weak_ptr is expired, so the first call searches the scene; later calls reuse the
// pointers until the controller's token expires. Without a controller the cache is emptied, so
// that no pointer into a closed scene is kept. The reference returned is to the one cached Screen,
// which a later call may refill.
const WindowBot::Screen& WindowBot::FindScreen(World& world) const {
    const GameController* gc = GameController::Instance;
    if (gc == nullptr) {
        screen_ = Screen();
        return screen_;
    }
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
    screen_.HealthVideo = world.Find("HealthUpgrade_ad");
    screen_.PowerVideo = world.Find("PowerUpgrade_ad");
    screen_.Coins = LabelOf(world, "TotalCoinsAmount");
    screen_.HealthPrice = LabelOf(world, "HealthUpgradeCoinsText");
    screen_.PowerPrice = LabelOf(world, "PowerUpgradeCoinsText");
    return screen_;
}

// PlayWindow returns true for as long as a window is up, pressed or not, and that alone keeps the
// upgrade buttons behind it from being pressed.
void WindowBot::BeforeFrame(World& world) {
    if (world.Time() < busyUntil_) {
        return;
    }
    if (!PlayWindow(world)) {
        PlayUpgrades(world);
    }
}

// Only one button is read at a time: asking for another one moves watched_ and starts its reaction
// time from zero. The caller therefore calls this again frame after frame until it returns true.
bool WindowBot::PressWhenRead(World& world, SceneObject* button, double reaction) {
    InputSurface* surface = Pressable(button);
    if (surface == nullptr) {
        return false;
    }
    if (watched_ != button) {
        watched_ = button;
        watchedSince_ = world.Time();
    }
    // The tolerance keeps rounding in the summed frame times from delaying a press by one more
    // frame.
    if (world.Time() - watchedSince_ < reaction - kTimeEpsilon) {
        return false;
    }
    const Vector2 at = surface->ScreenCenter();
    // Press and release are queued together at the same point, which makes a complete tap with no
    // state to carry into the next frame.
    world.GetInput().Queue(PointerAction::Press, at);
    world.GetInput().Queue(PointerAction::Release, at);
    watched_ = nullptr;
    busyUntil_ = world.Time() + kPressGapSeconds;
    return true;
}

// The draw waits until the offer can be pressed, so a hidden or fading button uses up no random
// number. Once the offer has been pressed the answer is false, which sends the player on to the
// no-thanks button.
bool WindowBot::Watches(SceneObject* offer) {
    if (Pressable(offer) == nullptr) {
        return false;
    }
    auto it =
        std::find_if(offers_.begin(), offers_.end(), [offer](const Offer& o) { return o.Button == offer; });
    if (it == offers_.end()) {
        // The raw engine output, not a distribution: its numbers are fixed by the standard.
        const double u = static_cast<double>(random_()) / 4294967296.0;
        // u lies in [0, 1), so a chance of 0 accepts nothing and a chance of 1 accepts everything.
        // With Watch at 0.3, a raw output of 2147483648 gives 0.5 and the offer is declined.
        offers_.push_back({offer, u < model_.Watch, false});
        it = offers_.end() - 1;
    }
    return it->Watch && !it->Pressed;
}

// True while a window is up, so that nothing behind it is pressed.
bool WindowBot::PlayWindow(World& world) {
    const Screen& screen = FindScreen(world);
    Canvas* canvas = screen.WinWindow ? screen.WinWindow->GetComponent<Canvas>() : nullptr;
    if (canvas == nullptr || !canvas->IsActive()) {
        offers_.clear(); // the next window brings new offers
        return false;
    }
    // Marks the offer as pressed once the tap is queued, so that Watches does not choose it again
    // if the window stays open.
    auto press = [&](SceneObject* offer) {
        if (!PressWhenRead(world, offer, kWindowReactionSeconds)) {
            return false;
        }
        for (Offer& o : offers_) {
            o.Pressed = o.Pressed || o.Button == offer;
        }
        return true;
    };
    // While the chest shows, the x5 and extra punch buttons are neither drawn for nor pressed.
    if (screen.ChestWindow != nullptr && screen.ChestWindow->IsVisibleInScene()) {
        if (Watches(screen.TakeBonus) && press(screen.TakeBonus)) {
            return true;
        }
        PressWhenRead(world, screen.NoThanksBonus, kWindowReactionSeconds);
        return true;
    }
    // Both offers are asked before either is pressed, so when both are ready in one frame their
    // random draws come in a fixed order, x5 first.
    const bool x5 = Watches(screen.TakeX5);
    const bool punch = Watches(screen.ExtraPunch);
    if ((x5 && press(screen.TakeX5)) || (punch && press(screen.ExtraPunch))) {
        return true;
    }
    // An offer the player means to watch is read first; the no-thanks button comes later anyway.
    if (x5 || punch) {
        return true;
    }
    PressWhenRead(world, screen.NoThanks, kWindowReactionSeconds);
    return true;
}

// An empty result covers two cases, a plan that buys nothing and price labels that cannot be read
// under Cheapest; callers do nothing for either. The prices are read anew at each call, so
// Cheapest can change its choice after a purchase: 50 against 80 wants Health, 90 against 80 wants
// Power.
std::optional<bool> WindowBot::Wanted(World& world) const {
    switch (model_.Upgrades) {
    case UpgradePlan::Alternate:
        return nextIsHealth_;
    case UpgradePlan::Health:
        return true;
    case UpgradePlan::Power:
        return false;
    case UpgradePlan::Cheapest: {
        const Screen& screen = FindScreen(world);
        const std::optional<int> health = NumberOn(screen.HealthPrice), power = NumberOn(screen.PowerPrice);
        if (!health || !power) {
            return std::nullopt;
        }
        return *health <= *power;
    }
    case UpgradePlan::None:
        break;
    }
    return std::nullopt;
}

// Both CanBuy and PlayUpgrades come here, and whichever is first makes the draw; the stored
// decision gives the other the same answer.
SceneObject* WindowBot::UpgradeVideo(World& world) {
    const std::optional<bool> health = Wanted(world);
    if (!model_.UpgradeVideos || videoPressed_ || !health) {
        return nullptr;
    }
    const Screen& screen = FindScreen(world);
    SceneObject* button = *health ? screen.HealthVideo : screen.PowerVideo;
    if (Pressable(button) == nullptr) {
        return nullptr;
    }
    // A reference, so that the draw below is stored in the member of the chosen upgrade and
    // survives until a fight resets it.
    std::optional<bool>& decided = *health ? healthVideo_ : powerVideo_;
    if (!decided) {
        decided = static_cast<double>(random_()) / 4294967296.0 < model_.Watch;
    }
    return *decided ? button : nullptr;
}

bool WindowBot::CanBuy(World& world) {
    const Screen& screen = FindScreen(world);
    const std::optional<bool> health = Wanted(world);
    if (!health) {
        return false;
    }
    const SceneObject* button = *health ? screen.BuyHealth : screen.BuyPower;
    const InputSurface* surface = button ? button->GetComponent<InputSurface>() : nullptr;
    const std::optional<int> coins = NumberOn(screen.Coins);
    const std::optional<int> cost = NumberOn(*health ? screen.HealthPrice : screen.PowerPrice);
    // Only CanReceive is asked here, not the alpha that Pressable also checks, so an affordable
    // upgrade already counts while its panel is still fading in.
    if (surface && surface->CanReceive() && coins && cost && *coins >= *cost) {
        return true;
    }
    return UpgradeVideo(world) != nullptr;
}

void WindowBot::PlayUpgrades(World& world) {
    const Screen& screen = FindScreen(world);
    const GameController* gc = GameController::Instance;
    if (gc != nullptr && gc->CurrentGameState != GameState::Calm) {
        // A fight is on: the next pause offers its upgrade videos again.
        healthVideo_.reset();
        powerVideo_.reset();
        videoPressed_ = false;
    }
    const std::optional<bool> health = Wanted(world);
    if (!health) {
        return;
    }
    const std::optional<int> coins = NumberOn(screen.Coins);
    const std::optional<int> cost = NumberOn(*health ? screen.HealthPrice : screen.PowerPrice);
    // An unreadable coin or price label is handled like too few coins: the video is the only way
    // left.
    if (!coins || !cost || *coins < *cost) {
        if (SceneObject* video = UpgradeVideo(world);
            video != nullptr && PressWhenRead(world, video, kUpgradeReactionSeconds)) {
            // The video counts as this plan's turn but not as a purchase; purchases_ counts the
            // presses paid with coins.
            videoPressed_ = true;
            nextIsHealth_ = !*health;
        }
        return;
    }
    if (PressWhenRead(world, *health ? screen.BuyHealth : screen.BuyPower, kUpgradeReactionSeconds)) {
        // The turn passes as soon as the tap is queued. It is kept under all plans, though only
        // Alternate reads it.
        nextIsHealth_ = !*health;
        ++purchases_;
    }
}

} // namespace ringside
