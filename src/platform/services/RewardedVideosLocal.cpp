#include "platform/services/RewardedVideosLocal.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputSurface.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/TweenHandle.h"
#include "platform/engine/World.h"
#include "platform/services/Device.h"

#include <cmath>
#include <string>

namespace ringside {

// The interface objects of the local video and the owner of its timers.
class LocalVideoScreen : public Component {
public:
    Canvas* ScreenCanvas = nullptr;
    TextLabel* Countdown = nullptr;
    SceneObject* Skip = nullptr;
    // The handles are kept so that a timer can be cancelled: End kills Playing and SkipDelay,
    // StartLoading kills Loading.
    TweenHandle Playing;
    TweenHandle SkipDelay;
    TweenHandle Loading;

protected:
    // The skip control keeps its place from the top-right corner of the part of the screen that no
    // notch or rounded corner covers (the screen may turn or resize while the video shows).
    void OnFrame() override {
        World& world = GetWorld();
        const Rect safe = Device::Current().SafeArea(world.ScreenWidth(), world.ScreenHeight());
        const float scale = Canvas::InterfaceScale(world);
        // Screen distances are divided by the scale to get interface units. With a height of 1080,
        // safe.Max.y of 1030 and a scale of 0.5, top is 100 and the control's centre moves from
        // -150 to -250.
        const float top = (static_cast<float>(world.ScreenHeight()) - safe.Max.y) / scale;
        const float right = (static_cast<float>(world.ScreenWidth()) - safe.Max.x) / scale;
        Skip->GetComponent<RectTransform>()->SetCentered(
            {1.0f, 1.0f}, {kSkipCenter.x - right, kSkipCenter.y - top}, kSkipSize);
    }

public:
    static constexpr Vector2 kSkipCenter{-170.0f, -150.0f}; // from the top-right corner, interface units
    static constexpr Vector2 kSkipSize{260.0f, 120.0f};
};

// Folds both halves of the seed into the 32 bits passed on; a seed below 2^32, such as 7, stays as
// it is.
LocalRewardedVideos::LocalRewardedVideos(std::uint64_t seed)
    : random_(static_cast<std::uint32_t>(seed ^ (seed >> 32))) {}

LocalRewardedVideos::~LocalRewardedVideos() = default;

// screen_ is not reset when its component is destroyed, so the expired token is what tells that
// the pointer must no longer be used.
bool LocalRewardedVideos::ScreenAlive() const {
    return screen_ != nullptr && !screenAlive_.expired();
}

void LocalRewardedVideos::OnInitialize() {
    if (!ScreenAlive()) {
        BuildScreen(*GetWorldPtr());
    }
    // A rebuilt screen has both flags cleared and so loads afresh; a repeated call with a video
    // loaded or showing changes nothing.
    if (!loaded_ && !showing_) {
        StartLoading();
    }
}

void LocalRewardedVideos::BuildScreen(World& world) {
    loaded_ = false;
    showing_ = false;
    SceneObject* root = world.CreateObject(ScreenName);
    root->AddComponent<RectTransform>()->SetStretched();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SortOrder = CanvasSortOrder;
    canvas->SetEnabled(false);
    auto* backdrop = root->AddComponent<Image>();
    backdrop->Tint = {0.02f, 0.02f, 0.05f, 0.96f};
    // A full-screen surface under the skip control: every press lands on the video.
    root->AddComponent<InputSurface>();

    SceneObject* title = world.CreateObject("LocalVideoTitle", root);
    title->AddComponent<RectTransform>()->SetCentered({0.5f, 0.5f}, {0.0f, 260.0f}, {900.0f, 120.0f});
    auto* titleLabel = title->AddComponent<TextLabel>();
    titleLabel->Text = "VIDEO";
    titleLabel->Size = 90.0f;
    titleLabel->TextColor = {0.85f, 0.85f, 0.9f, 1.0f};

    SceneObject* count = world.CreateObject("LocalVideoCountdown", root);
    count->AddComponent<RectTransform>()->SetCentered({0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 300.0f});
    auto* countLabel = count->AddComponent<TextLabel>();
    countLabel->Size = 260.0f;
    countLabel->TextColor = {1.0f, 1.0f, 1.0f, 1.0f};

    SceneObject* skip = world.CreateObject(SkipButtonName, root);
    skip->AddComponent<RectTransform>()->SetCentered({1.0f, 1.0f}, LocalVideoScreen::kSkipCenter,
                                                     LocalVideoScreen::kSkipSize);
    skip->AddComponent<Image>()->Tint = {0.25f, 0.25f, 0.3f, 0.9f};
    auto* skipLabel = skip->AddComponent<TextLabel>();
    skipLabel->Text = "SKIP";
    skipLabel->Size = 60.0f;
    auto* skipSurface = skip->AddComponent<InputSurface>();
    skipSurface->IsButton = true;
    skip->SetShown(false);

    auto* screen = root->AddComponent<LocalVideoScreen>();
    screen->ScreenCanvas = canvas;
    screen->Countdown = countLabel;
    screen->Skip = skip;
    // The handler stays attached between videos; End ignores a tap that comes while nothing is
    // showing.
    skipSurface->Tapped.Add([this] { End(ShowResult::Skipped); }, screen);
    world.KeepAcrossLoads(root);
    screen_ = screen;
    screenAlive_ = screen->LifetimeToken();
}

void LocalRewardedVideos::StartLoading() {
    std::uniform_real_distribution<float> draw(MinLoadSeconds, MaxLoadSeconds);
    // When the maximum is not above the minimum, the wait is exactly MinLoadSeconds and no number
    // is drawn.
    const float seconds = MaxLoadSeconds > MinLoadSeconds ? draw(random_) : MinLoadSeconds;
    screen_->Loading.Kill();
    screen_->Loading = screen_->StartDelay(seconds, [this] {
        loaded_ = true;
        PostReadyForAllPlacements();
    });
}

void LocalRewardedVideos::OnShow(const std::string& placementId) {
    if (!ScreenAlive() || showing_) {
        PostError("Show(" + placementId + "): a video is already being shown");
        PostFinished(placementId, ShowResult::Failed);
        return;
    }
    // Cleared here, so IsReady stays false through the video and the load that End starts after
    // it.
    loaded_ = false;
    showing_ = true;
    placement_ = placementId;
    LocalVideoScreen* screen = screen_;
    screen->ScreenCanvas->SetEnabled(true);
    screen->Skip->SetShown(false);
    const float length = VideoSeconds;
    screen->Countdown->Text = std::to_string(static_cast<int>(std::ceil(length)));
    screen->Playing = screen
                          ->StartTween(
                              0.0f, length, length,
                              [screen, length](float t) {
                                  // t is the elapsed seconds. The small offset keeps rounding from
                                  // showing a number too high: at t = 2.99999 of 10 the rest is
                                  // 7.00001, which would round up to 8 but gives 7.
                                  screen->Countdown->Text =
                                      std::to_string(static_cast<int>(std::ceil(length - t - 1e-4f)));
                              },
                              Ease::Linear)
                          .OnComplete([this] { End(ShowResult::Finished); });
    // If SkipAfterSeconds is longer than VideoSeconds the control does not appear, since End kills
    // this delay first.
    screen->SkipDelay = screen->StartDelay(SkipAfterSeconds, [screen] { screen->Skip->SetShown(true); });
    PostStarted(placementId);
}

void LocalRewardedVideos::End(ShowResult result) {
    if (!showing_ || !ScreenAlive()) {
        return;
    }
    // Clearing the flag first makes a second End do nothing, so one video posts one finished
    // callback. Killing Playing keeps a skipped countdown from running on to its own Finished.
    showing_ = false;
    screen_->Playing.Kill();
    screen_->SkipDelay.Kill();
    screen_->Skip->SetShown(false);
    screen_->ScreenCanvas->SetEnabled(false);
    PostFinished(placement_, result);
    StartLoading();
}

} // namespace ringside
