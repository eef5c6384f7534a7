#pragma once

namespace ringside {

class PlainPreferences;
class Settings;
class SocialNetwork;
class TamperStore;

// The outside services that game components reach. The app (or a test) owns the services,
// opens them before the world starts and installs them with a Scope; components take the
// pointers at creation. Any pointer may be empty: a component then goes on without that service.
struct GameServices {
    Settings* Config = nullptr;
    TamperStore* Store = nullptr;
    PlainPreferences* Preferences = nullptr;
    SocialNetwork* Social = nullptr;

    // The installed services, or null.
    static GameServices* Current() { return current_; }

    // Installs `services` for its lifetime and restores the previous ones afterwards, so a test
    // can nest its own set inside another's.
    class Scope {
    public:
        explicit Scope(GameServices& services) : previous_(current_) { current_ = &services; }
        ~Scope() { current_ = previous_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        GameServices* previous_;
    };

private:
    static inline GameServices* current_ = nullptr;
};

} // namespace ringside
