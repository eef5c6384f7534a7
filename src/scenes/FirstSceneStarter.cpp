/*
 * Requests the scene named by SceneNames::Game when its start hook runs.
 */
#include "scenes/FirstSceneStarter.h"

#include "core/GameEnums.h"
#include "platform/engine/World.h"

namespace ringside {

void FirstSceneStarter::OnStart() {
    GetWorld().RequestScene(std::string(ToName(SceneNames::Game)));
}

} // namespace ringside
