#pragma once

#include "platform/engine/Component.h"
#include "platform/services/SaveAlerts.h"

#include <string>
#include <vector>

namespace ringside {

class Localization;
class TextLabel;

// The waiting screen's notice of what happened to the player's files: a damaged progress or
// preferences file set aside (and where it is now), a damaged copy of the progress repaired, saves
// that are failing and why. Empty, and so not drawn, while all is well.
class SaveNotice : public Component {
public:
    TextLabel* Label = nullptr;

    // The notice's text for these alerts in the current language; empty for none. Without `paths`
    // (a browser) the texts name no file.
    static std::string Compose(const std::vector<SaveAlert>& alerts, Localization& localization,
                               bool paths = true);

protected:
    void OnFrame() override;

private:
    int shownVersion_ = -1; // the alerts' version the label shows
};

} // namespace ringside
