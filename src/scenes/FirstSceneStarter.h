#pragma once

#include "platform/engine/Component.h"

namespace ringside {

// Leads from the first scene to the fight once the first frame's start hooks have run.
class FirstSceneStarter : public Component {
protected:
    void OnStart() override;
};

} // namespace ringside
