#pragma once

#include "platform/services/RewardedVideos.h"

#include <deque>
#include <string>
#include <vector>

namespace ringside {

// The video service of tests and autoplay: ready or not as told, and every shown video ends
// with the next scripted outcome (or DefaultOutcome when none is queued). Its callbacks follow
// the same rule as a real service: posted, delivered in a later frame.
class ScriptedRewardedVideos : public RewardedVideos {
public:
    ShowResult DefaultOutcome = ShowResult::Finished;
    std::deque<ShowResult> Outcomes;

    explicit ScriptedRewardedVideos(bool ready = true) : ready_(ready) {}

    bool IsReady() const override { return IsInitialized() && ready_; }
    // Becoming ready after initialisation announces it through the ready callback.
    void SetReady(bool ready);

    // Placements of the videos actually shown, in order.
    const std::vector<std::string>& Shown() const { return shown_; }

protected:
    void OnInitialize() override;
    void OnShow(const std::string& placementId) override;

private:
    bool ready_;
    std::vector<std::string> shown_;
};

} // namespace ringside
