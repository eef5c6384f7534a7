#include "platform/services/RewardedVideosScripted.h"

namespace ringside {

void ScriptedRewardedVideos::SetReady(bool ready) {
    const bool announce = ready && !ready_ && IsInitialized();
    ready_ = ready;
    if (announce) {
        PostReadyForAllPlacements();
    }
}

void ScriptedRewardedVideos::OnInitialize() {
    if (ready_) {
        PostReadyForAllPlacements();
    }
}

void ScriptedRewardedVideos::OnShow(const std::string& placementId) {
    shown_.push_back(placementId);
    ShowResult result = DefaultOutcome;
    if (!Outcomes.empty()) {
        result = Outcomes.front();
        Outcomes.pop_front();
    }
    PostStarted(placementId);
    PostFinished(placementId, result);
}

} // namespace ringside
