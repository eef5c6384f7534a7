#pragma once

#include <string>

namespace ringside {

class Settings;

// Whether the developer tools are on the screen: the log console's button and panel, the frame-rate
// number and the device clock and battery. They are always built and keep working; a player's game
// only does not draw them. On with the setting developer_mode (true/false) or the --developer flag.
class DeveloperMode {
public:
    static constexpr const char* SettingName = "developer_mode";

    // The installed settings' value; off without settings, when the setting is absent, or when its
    // value is not a switch (the app refuses to start with such a value: see Check).
    static bool IsOn();
    // Empty when the setting is absent or a valid switch, else the error naming where it comes from.
    static std::string Check(const Settings& settings);
};

} // namespace ringside
