#pragma once

#include <cstdint>
#include <memory>

namespace ringside {

class World;
class SceneObject;
class InputSurface;
class TextLabel;

// The autoplay player's choices between fights, made like a finger on the screen: it reads the
// window and the upgrade panel and presses their buttons through the pointer queue. With video
// offers taken it presses x5, the extra punch or the chest's take button; otherwise it waits for
// the no-thanks button. On the pre-fight interface it buys Health and Power in turn whenever the
// coin label shows enough for the price of the one whose turn it is.
class WindowBot {
public:
    explicit WindowBot(bool takeVideoOffers) : takeVideoOffers_(takeVideoOffers) {}

    // Called before every frame.
    void BeforeFrame(World& world);

    int Purchases() const { return purchases_; }
    // The upgrade whose turn it is can be bought now: a player would shop before starting the fight.
    bool CanBuy(World& world) const;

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
        TextLabel* Coins = nullptr;
        TextLabel* HealthPrice = nullptr;
        TextLabel* PowerPrice = nullptr;
    };
    const Screen& FindScreen(World& world) const;

    bool PlayWindow(World& world);
    void PlayUpgrades(World& world);
    // Presses the button once it has been ready for a reaction time; true when pressed now.
    bool PressWhenRead(World& world, SceneObject* button, double reaction);

    bool takeVideoOffers_;
    bool nextIsHealth_ = true;
    int purchases_ = 0;
    const SceneObject* watched_ = nullptr; // the button the bot is reading
    double watchedSince_ = 0.0;
    double busyUntil_ = 0.0; // a finger needs a moment between two presses
    mutable Screen screen_;
};

} // namespace ringside
