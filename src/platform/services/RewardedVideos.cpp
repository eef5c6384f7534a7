/*
 * Turns events of an advertising service into listener callbacks that run in a later frame.
 * Initialize stores the world, which everything posted needs; Show checks readiness and hands over
 * to the derived class through OnShow, and derived classes report back through the Post methods.
 * PostToListeners gives each listener its own pending slot and posts a Delivery to the world;
 * Deliver later makes the call and returns the slot to the free list.
 */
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
        // An empty weak_ptr also counts as expired, so this flag is what tells a listener without
        // an owner from one whose owner is gone. Without an owner it is never dropped and has to
        // outlive its callbacks.
        entry.Owned = true;
    }
    listeners_.push_back(std::move(entry));
}

void RewardedVideos::Initialize(World& world, const std::string& gameId) {
    // Set before the check, because PostError delivers nothing without a world; IsInitialized is
    // therefore true even after a malformed identifier.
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

// What World::Post keeps for one pending callback: small enough to be stored inside the callback
// without an allocation of its own.
struct RewardedVideos::Delivery {
    RewardedVideos* Service;
    std::uint32_t Slot;

    void operator()() const { Service->Deliver(Slot); }
};

void RewardedVideos::PostToListeners(Kind what, const std::string& text, ShowResult result) {
    if (world_ == nullptr) {
        return;
    }
    std::erase_if(listeners_, [](const Entry& e) { return e.Owned && e.Owner.expired(); });
    for (const Entry& entry : listeners_) {
        std::uint32_t slot = 0;
        if (freeSlots_.empty()) {
            slot = static_cast<std::uint32_t>(pending_.size());
            pending_.push_back(std::make_unique<Pending>());
            freeSlots_.reserve(pending_.size()); // every slot can be free at once
        } else {
            // Reuses the slot freed last: with slots 0 to 2 allocated and 2 just returned, the
            // next callback takes 2 and pending_ does not grow.
            slot = freeSlots_.back();
            freeSlots_.pop_back();
        }
        Pending& p = *pending_[slot];
        p.What = what;
        // Copied, so later changes to listeners_ do not affect a callback already on its way.
        p.To = entry;
        p.Text = text;
        p.Result = result;
        p.PostedIn = world_->Clock().Frame;
        world_->Post(Delivery{this, slot}, alive_);
    }
}

void RewardedVideos::Deliver(std::uint32_t slot) {
    Pending& p = *pending_[slot];
    // A callback posted during frame N (say from a button press in its input step) would otherwise be
    // delivered later in that same step; it waits for frame N + 1 instead.
    if (world_->Clock().Frame == p.PostedIn) {
        // Goes back with the same slot, which stays taken and keeps its contents.
        world_->Post(Delivery{this, slot}, alive_);
        return;
    }
    // The owner's token drops the callback once the listening component is gone.
    if (!p.To.Owned || !p.To.Owner.expired()) {
        RewardedVideoListener& listener = *p.To.Listener;
        switch (p.What) {
        case Kind::Ready:
            listener.OnVideoReady(p.Text);
            break;
        case Kind::Started:
            listener.OnVideoStarted(p.Text);
            break;
        case Kind::Error:
            listener.OnVideoError(p.Text);
            break;
        case Kind::Finished:
            listener.OnVideoFinished(p.Text, p.Result);
            break;
        }
    }
    // Drops the weak reference, so an idle slot does not hold on to the token's control block.
    p.To.Owner.reset();
    // Freed only after the call: the listener may post further callbacks from inside it, and these
    // must not overwrite the text it was handed by reference.
    freeSlots_.push_back(slot);
}

void RewardedVideos::PostReady(const std::string& placementId) {
    // The result is only a filler; Deliver passes it on for Finished alone.
    PostToListeners(Kind::Ready, placementId, ShowResult::Failed);
}

void RewardedVideos::PostReadyForAllPlacements() {
    PostReady(RewardedPlacement);
    PostReady(SkippablePlacement);
}

void RewardedVideos::PostStarted(const std::string& placementId) {
    PostToListeners(Kind::Started, placementId, ShowResult::Failed);
}

void RewardedVideos::PostError(const std::string& message) {
    PostToListeners(Kind::Error, message, ShowResult::Failed);
}

void RewardedVideos::PostFinished(const std::string& placementId, ShowResult result) {
    PostToListeners(Kind::Finished, placementId, result);
}

bool RewardedVideos::IsValidGameId(std::string_view gameId) {
    return gameId.size() == 7 && std::all_of(gameId.begin(), gameId.end(), [](char c) {
               // isdigit is undefined for negative values other than EOF, which a plain char with
               // its top bit set can be.
               return std::isdigit(static_cast<unsigned char>(c));
           });
}

std::string RewardedVideos::ConfiguredGameId(const Settings* settings) {
    if (settings != nullptr) {
        if (std::optional<std::string> value = settings->Get(GameIdSetting)) {
            // A setting wins even when it is malformed. There is no fallback to the build's value,
            // so CheckConfiguredGameId can report the setting as the source.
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
