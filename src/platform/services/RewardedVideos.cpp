#include "platform/services/RewardedVideos.h"

#include "platform/engine/Component.h"
#include "platform/engine/World.h"
#include "platform/services/Settings.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>

#ifndef RINGSIDE_AD_GAME_ID
#error "RINGSIDE_AD_GAME_ID must be defined by the build (a 7-digit game identifier)"
#endif

namespace ringside {

std::string_view ToName(ShowResult result) {
    switch (result) {
    case ShowResult::Failed:
        return "Failed";
    case ShowResult::Skipped:
        return "Skipped";
    case ShowResult::Finished:
        return "Finished";
    }
    return "Failed";
}

void RewardedVideos::AddListener(RewardedVideoListener* listener, const Component* owner) {
    if (listener == nullptr) {
        return;
    }
    Entry entry;
    entry.Listener = listener;
    if (owner != nullptr) {
        entry.Owner = owner->LifetimeToken();
        entry.Owned = true;
    }
    listeners_.push_back(std::move(entry));
}

void RewardedVideos::Initialize(World& world, const std::string& gameId) {
    world_ = &world;
    if (!IsValidGameId(gameId)) {
        PostError("Initialize: the game identifier is not 7 decimal digits; no video will load");
        return;
    }
    OnInitialize();
}

void RewardedVideos::Show(const std::string& placementId) {
    if (world_ == nullptr) {
        return; // nothing can call back before there is a world to post to
    }
    if (!IsReady()) {
        PostError("Show(" + placementId + "): no video is ready");
        PostFinished(placementId, ShowResult::Failed);
        return;
    }
    OnShow(placementId);
}

namespace {

// A callback posted during frame N (say from a button press in its input step) would otherwise be
// delivered later in that same step; it waits for frame N + 1 instead.
struct NextFrameCallback {
    World* Target;
    std::uint64_t PostedIn;
    std::function<void()> Call;

    void operator()() const {
        if (Target->Clock().Frame == PostedIn) {
            Target->Post(*this);
            return;
        }
        Call();
    }
};

} // namespace

template <typename F> void RewardedVideos::PostToListeners(F call) {
    if (world_ == nullptr) {
        return;
    }
    std::erase_if(listeners_, [](const Entry& e) { return e.Owned && e.Owner.expired(); });
    for (const Entry& entry : listeners_) {
        RewardedVideoListener* listener = entry.Listener;
        auto token = entry.Owner;
        const bool owned = entry.Owned;
        // The owner's token drops the callback once the listening component is gone.
        world_->Post(NextFrameCallback{world_, world_->Clock().Frame, [listener, token, owned, call] {
                                           if (!owned || !token.expired()) {
                                               call(*listener);
                                           }
                                       }});
    }
}

void RewardedVideos::PostReady(const std::string& placementId) {
    PostToListeners([placementId](RewardedVideoListener& l) { l.OnVideoReady(placementId); });
}

void RewardedVideos::PostReadyForAllPlacements() {
    PostReady(RewardedPlacement);
    PostReady(SkippablePlacement);
}

void RewardedVideos::PostStarted(const std::string& placementId) {
    PostToListeners([placementId](RewardedVideoListener& l) { l.OnVideoStarted(placementId); });
}

void RewardedVideos::PostError(const std::string& message) {
    PostToListeners([message](RewardedVideoListener& l) { l.OnVideoError(message); });
}

void RewardedVideos::PostFinished(const std::string& placementId, ShowResult result) {
    PostToListeners(
        [placementId, result](RewardedVideoListener& l) { l.OnVideoFinished(placementId, result); });
}

bool RewardedVideos::IsValidGameId(std::string_view gameId) {
    return gameId.size() == 7 && std::all_of(gameId.begin(), gameId.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c));
           });
}

std::string RewardedVideos::ConfiguredGameId(const Settings* settings) {
    if (settings != nullptr) {
        if (std::optional<std::string> value = settings->Get(GameIdSetting)) {
            return *value;
        }
    }
    return RINGSIDE_AD_GAME_ID;
}

std::string RewardedVideos::CheckConfiguredGameId(const Settings& settings) {
    if (IsValidGameId(ConfiguredGameId(&settings))) {
        return {};
    }
    if (settings.Get(GameIdSetting)) {
        return settings.SourceOf(GameIdSetting) + ": expected a game identifier of 7 decimal digits";
    }
    return "RINGSIDE_AD_GAME_ID (build setting): expected a game identifier of 7 decimal digits";
}

} // namespace ringside
