#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace ringside {

class World;
class SceneObject;
class InputSurface;
class TextLabel;

// Which upgrades the player buys: Health and Power in turn, only one of them, whichever costs less
// (Health at equal prices), or none.
enum class UpgradePlan { Alternate, Health, Power, Cheapest, None };
std::optional<UpgradePlan> ParseUpgradePlan(const std::string& text);

// How the autoplay player chooses between fights. `Watch` is the chance that they watch a video they
// are offered (x5, the extra punch, the chest, and with `UpgradeVideos` an upgrade the coins do not
// pay for); each offer is decided once, from a generator of the bot's own. A video that does not
// finish (skipped, failed, not ready) is not tried again: the player takes the no-thanks button.
struct PlayerModel {
    double Watch = 0.0;
    bool UpgradeVideos = false;
    UpgradePlan Upgrades = UpgradePlan::Alternate;

    // A chance from 0 to 1 written as a plain decimal number ("0.3", "1"); nullopt for anything else.
    static std::optional<double> ParseWatch(const std::string& text);
};

// The autoplay player's choices between fights, made like a finger on the screen: it reads the
// window and the upgrade panel and presses their buttons through the pointer queue. An offer it
// watches is pressed (x5 before the extra punch); otherwise it waits for the no-thanks button. On the
// pre-fight interface it buys the upgrade its plan wants whenever the coin label shows enough for its
// price, or, when the coins do not and a video pays for it, watches that video by its chance.
class WindowBot {
public:
    WindowBot(PlayerModel model, std::uint64_t seed);

    // Called before every frame.
    void BeforeFrame(World& world);

    int Purchases() const { return purchases_; }
    // The upgrade the plan wants can be bought now, with coins or a video the player will watch: a
    // player would shop before starting the fight.
    bool CanBuy(World& world);

private:
    // What the bot reads and presses, found once per fight scene (keyed on its controller's lifetime).
    struct Screen {
        std::weak_ptr<const int> Scene;
        SceneObject* WinWindow = nullptr;
        SceneObject* ChestWindow = nullptr;
        SceneObject* TakeBonus = nullptr;
        SceneObject* NoThanksBonus = nullptr;
        SceneObject* TakeX5 = nullptr;
        SceneObject* ExtraPunch = nullptr;
        SceneObject* NoThanks = nullptr;
        SceneObject* BuyHealth = nullptr;
        SceneObject* BuyPower = nullptr;
        SceneObject* HealthVideo = nullptr;
        SceneObject* PowerVideo = nullptr;
        TextLabel* Coins = nullptr;
        TextLabel* HealthPrice = nullptr;
        TextLabel* PowerPrice = nullptr;
    };
    const Screen& FindScreen(World& world) const;

    bool PlayWindow(World& world);
    void PlayUpgrades(World& world);
    // Presses the button once it has been ready for a reaction time; true when pressed now.
    bool PressWhenRead(World& world, SceneObject* button, double reaction);
    // Whether the player watches this offer of the window on screen: decided at its first sight.
    bool Watches(SceneObject* offer);
    // The upgrade the plan wants now (Health: true), or none.
    std::optional<bool> Wanted(World& world) const;
    // The video button of the wanted upgrade, when the player will press it in this pause.
    SceneObject* UpgradeVideo(World& world);

    PlayerModel model_;
    std::mt19937 random_;
    bool nextIsHealth_ = true;
    // The offers of the window on screen: decided (and watched or not) and pressed once.
    struct Offer {
        const SceneObject* Button = nullptr;
        bool Watch = false;
        bool Pressed = false;
    };
    std::vector<Offer> offers_;
    // The upgrade videos of this pause between fights: decided once each, pressed once at most.
    std::optional<bool> healthVideo_, powerVideo_;
    bool videoPressed_ = false;
    int purchases_ = 0;
    const SceneObject* watched_ = nullptr; // the button the bot is reading
    double watchedSince_ = 0.0;
    double busyUntil_ = 0.0; // a finger needs a moment between two presses
    mutable Screen screen_;
};

} // namespace ringside
