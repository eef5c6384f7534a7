#pragma once

#include "platform/services/RewardedVideos.h"

#include <cstdint>
#include <memory>
#include <random>

namespace ringside {

class LocalVideoScreen;

// The video service of the windowed game, kept on the device: a "video" is a full-screen
// countdown drawn with interface objects on a canvas above everything else. It loads for a short
// random time (from its own generator, never the game's), then is ready; a shown video must load
// again before the next one. A skip control appears after SkipAfterSeconds. While a video is
// shown its full-screen surface takes every pointer event.
class LocalRewardedVideos : public RewardedVideos {
public:
    float MinLoadSeconds = 1.0f;
    float MaxLoadSeconds = 3.0f;
    float VideoSeconds = 10.0f;
    float SkipAfterSeconds = 5.0f;

    explicit LocalRewardedVideos(std::uint64_t seed = 7);
    ~LocalRewardedVideos() override;

    bool IsReady() const override { return loaded_ && ScreenAlive(); }
    bool IsShowing() const { return showing_; }

    static constexpr int CanvasSortOrder = 1000;
    static constexpr const char* ScreenName = "LocalVideoScreen";
    static constexpr const char* SkipButtonName = "LocalVideoSkip";

protected:
    void OnInitialize() override;
    void OnShow(const std::string& placementId) override;

private:
    friend class LocalVideoScreen;

    bool ScreenAlive() const;
    void BuildScreen(World& world);
    void StartLoading();
    void End(ShowResult result);

    std::mt19937 random_;
    LocalVideoScreen* screen_ = nullptr;
    std::weak_ptr<const int> screenAlive_;
    bool loaded_ = false;
    bool showing_ = false;
    std::string placement_;
};

} // namespace ringside
