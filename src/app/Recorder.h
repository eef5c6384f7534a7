#pragma once

#include "app/Recording.h"
#include "platform/engine/FrameTap.h"
#include "platform/services/RewardedVideos.h"

namespace ringside {

// Copies what enters each frame into a recording: the real time step, screen-size changes, the
// pointer events as delivered, and the video callbacks. It changes nothing the game sees.
class Recorder : public FrameTap, public RewardedVideoListener {
public:
    explicit Recorder(Recording& recording) : recording_(recording) {}

    double OnFrameStep(World& world, double realSeconds) override;
    void OnPointerEvents(World& world, std::vector<PointerEvent>& events) override;

    void OnVideoReady(const std::string&) override {}
    void OnVideoStarted(const std::string& placementId) override;
    void OnVideoError(const std::string&) override {}
    void OnVideoFinished(const std::string& placementId, ShowResult result) override;

private:
    Recording& recording_;
    World* world_ = nullptr;
    int width_ = 0, height_ = 0;
};

} // namespace ringside
