/*
 * Answers initialisation and counts activations locally. Configure sets the switch, Init posts the
 * completion, and ActivateApp counts only once that completion has run with the service on.
 */
#include "platform/services/SocialNetwork.h"

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/services/Settings.h"

#include <fmt/format.h>

namespace ringside {

std::string SocialNetwork::Configure(const Settings& settings) {
    const std::optional<std::string> value = settings.Get(Setting);
    // Compared exactly, so "ON" is an error; enabled_ then keeps its earlier value.
    if (!value || *value == "on") {
        enabled_ = true;
    } else if (*value == "off") {
        enabled_ = false;
    } else {
        return fmt::format("{}: expected \"on\" or \"off\"", settings.SourceOf(Setting));
    }
    return {};
}

void SocialNetwork::Init(World& world, InitDelegate onInitComplete, HideDelegate onHideUnity,
                         const Component* owner) {
    onHideUnity_ = std::move(onHideUnity);
    world.Post(
        [this, done = std::move(onInitComplete)] {
            // The switch is read at delivery and stored before done runs, so with the service on
            // the callback can already call ActivateApp.
            initialized_ = enabled_;
            if (done) {
                done();
            }
        },
        owner);
}

void SocialNetwork::ActivateApp() {
    if (!initialized_) {
        Log::Warning("Social network: activation reported before initialisation; ignored");
        return;
    }
    ++activations_;
    Log::Info("Social network: app activation reported");
}

} // namespace ringside
