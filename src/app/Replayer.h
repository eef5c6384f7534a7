#pragma once

#include "app/Recording.h"
#include "platform/engine/FrameTap.h"
#include "platform/services/RewardedVideos.h"

#include <string>
#include <vector>

namespace ringside {

// Feeds a recording back into the frames: each frame's recorded time step and screen size instead
// of the clock's and the window's, and the recorded pointer events instead of whatever the backend
// queued. It notes the video callbacks and the switches the replayed game starts with, so a replay
// that drifts says where.
class Replayer : public FrameTap, public RewardedVideoListener {
public:
    explicit Replayer(const Recording& recording) : recording_(recording) {}

    // True once every recorded frame has been played.
    bool IsOver(const World& world) const;

    double OnFrameStep(World& world, double realSeconds) override;
    void OnPointerEvents(World& world, std::vector<PointerEvent>& events) override;

    void OnVideoReady(const std::string&) override {}
    void OnVideoStarted(const std::string& placementId) override;
    void OnVideoError(const std::string&) override {}
    void OnVideoFinished(const std::string& placementId, ShowResult result) override;

    // Empty when the replay met what the recording says of its start and its videos; else the first
    // difference.
    std::string Divergence() const;

private:
    const Recording& recording_;
    World* world_ = nullptr;
    std::size_t nextPointer_ = 0;
    std::size_t nextScreen_ = 0;
    int width_ = 0, height_ = 0;
    std::vector<Recording::Video> videos_;
    std::string startDifference_;
};

} // namespace ringside
