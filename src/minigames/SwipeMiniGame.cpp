#include "minigames/SwipeMiniGame.h"

namespace ringside {

SwipeMiniGame* SwipeMiniGame::Instance = nullptr;

void SwipeMiniGame::OnCreate() {
    MiniGameBase::OnCreate();
    Instance = this;
}

void SwipeMiniGame::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

} // namespace ringside
