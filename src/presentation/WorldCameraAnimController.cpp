/*
 * Clears the shared Instance on destruction, but only if it still points to this object.
 */
#include "presentation/WorldCameraAnimController.h"

namespace ringside {

WorldCameraAnimController* WorldCameraAnimController::Instance = nullptr;

void WorldCameraAnimController::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

} // namespace ringside
