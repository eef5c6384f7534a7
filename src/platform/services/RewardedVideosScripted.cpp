/*
 * Stands in for a video service without showing anything: OnShow picks an outcome at once and
 * posts started and finished together, leaving ready_ as it was.
 */
#include "platform/services/RewardedVideosScripted.h"

namespace ringside {

void ScriptedRewardedVideos::SetReady(bool ready) {
    // Only a change from not ready to ready is announced; before initialisation the flag is just
    // stored and OnInitialize announces it.
    const bool announce = ready && !ready_ && IsInitialized();
    ready_ = ready;
    if (announce) {
        PostReadyForAllPlacements();
    }
}

void ScriptedRewardedVideos::DrawOutcomes(std::uint64_t seed) {
    draw_.emplace(seed);
}

void ScriptedRewardedVideos::OnInitialize() {
    if (ready_) {
        PostReadyForAllPlacements();
    }
}

void ScriptedRewardedVideos::OnShow(const std::string& placementId) {
    // At 512 entries the oldest 256 go, so the list holds 257 after the push.
    if (shown_.size() >= 2 * kShownKept) {
        shown_.erase(shown_.begin(), shown_.begin() + static_cast<std::ptrdiff_t>(kShownKept));
    }
    shown_.push_back(placementId);
    ShowResult result = DefaultOutcome;
    if (!Outcomes.empty()) {
        result = Outcomes.front();
        Outcomes.pop_front();
    } else if (draw_) {
        // The raw draw, not a distribution: the standard fixes mt19937_64's numbers, not theirs.
        constexpr ShowResult kOutcomes[] = {ShowResult::Finished, ShowResult::Skipped, ShowResult::Failed};
        result = kOutcomes[(*draw_)() % 3];
    }
    PostStarted(placementId);
    PostFinished(placementId, result);
}

} // namespace ringside
