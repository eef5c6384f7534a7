/*
 * Reads the developer switch, either as a plain yes or no or as an error text for a bad value.
 */
#include "diagnostics/DeveloperMode.h"

#include "platform/services/Settings.h"
#include "saves/GameServices.h"

namespace ringside {

bool DeveloperMode::IsOn() {
    const GameServices* services = GameServices::Current();
    if (services == nullptr || services->Config == nullptr) {
        return false;
    }
    bool on = false;
    // GetSwitch fills on before it is read here.
    return services->Config->GetSwitch(SettingName, false, on).empty() && on;
}

std::string DeveloperMode::Check(const Settings& settings) {
    bool on = false;
    return settings.GetSwitch(SettingName, false, on);
}

} // namespace ringside
