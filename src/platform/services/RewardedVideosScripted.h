#pragma once

#include "platform/services/RewardedVideos.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace ringside {

// The video service of tests and autoplay: ready or not as told, and every shown video ends
// with the next scripted outcome (or DefaultOutcome when none is queued, or a drawn one after
// DrawOutcomes). Its callbacks follow the same rule as a real service: posted, delivered in a later
// frame.
class ScriptedRewardedVideos : public RewardedVideos {
public:
    ShowResult DefaultOutcome = ShowResult::Finished;
    std::deque<ShowResult> Outcomes;

    explicit ScriptedRewardedVideos(bool ready = true) : ready_(ready) { shown_.reserve(kShownRoom); }

    bool IsReady() const override { return IsInitialized() && ready_; }
    // Becoming ready after initialisation announces it through the ready callback.
    void SetReady(bool ready);
    // From now on a video with no queued outcome ends finished, skipped or failed, each as likely,
    // drawn from a generator of its own seeded with `seed`: the same seed gives the same outcomes
    // without taking numbers from the game's random source.
    void DrawOutcomes(std::uint64_t seed);

    // Placements of the videos actually shown, in order: the last kShownKept at least (a run that
    // lasts for days drops the oldest).
    static constexpr std::size_t kShownKept = 256;
    const std::vector<std::string>& Shown() const { return shown_; }

protected:
    void OnInitialize() override;
    void OnShow(const std::string& placementId) override;

private:
    bool ready_;
    static constexpr std::size_t kShownRoom = 32; // trimmed to the last kShownKept at twice as many
    std::vector<std::string> shown_;
    std::optional<std::mt19937_64> draw_;
};

} // namespace ringside
