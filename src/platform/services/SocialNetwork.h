#pragma once

#include <functional>
#include <string>

namespace ringside {

class Component;
class Settings;
class World;

// The social-network service, kept local: it only answers initialisation and takes the app's
// activation reports, which it writes to the log. Switched by the setting social_network
// ("on", the default, or "off"); when off, initialisation completes without initialising.
// Like every service it never calls back from inside the call that caused it: the completion
// arrives through World::Post, at step 3 of a later frame.
class SocialNetwork {
public:
    using InitDelegate = std::function<void()>;
    using HideDelegate = std::function<void(bool isGameShown)>;

    // Reads the setting; returns an empty text, or the error naming where the bad value came from.
    std::string Configure(const Settings& settings);
    bool IsEnabled() const { return enabled_; }

    bool IsInitialized() const { return initialized_; }
    // The completion is dropped when `owner` is destroyed before it is delivered. The local
    // service never covers the game, so `onHideUnity` is kept but never called.
    void Init(World& world, InitDelegate onInitComplete, HideDelegate onHideUnity,
              const Component* owner = nullptr);
    // Ignored (with a warning) before initialisation.
    void ActivateApp();
    int ActivationCount() const { return activations_; }

    static constexpr const char* Setting = "social_network";

private:
    bool enabled_ = true;
    bool initialized_ = false;
    int activations_ = 0;
    HideDelegate onHideUnity_;
};

} // namespace ringside
