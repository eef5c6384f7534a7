#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ringside {

class Component;
class Settings;
class World;

// How a shown video ended.
enum class ShowResult { Failed, Skipped, Finished };
std::string_view ToName(ShowResult result);

// What the advertising service calls back. Every callback arrives on the main thread at step 3 of
// a later frame (World::Post), never inside the call that caused it.
class RewardedVideoListener {
public:
    virtual ~RewardedVideoListener() = default;
    virtual void OnVideoReady(const std::string& placementId) = 0;
    virtual void OnVideoStarted(const std::string& placementId) = 0;
    virtual void OnVideoError(const std::string& message) = 0;
    virtual void OnVideoFinished(const std::string& placementId, ShowResult result) = 0;
};

// The rewarded-video advertising service: register a listener, initialise with the game
// identifier, ask whether a video is ready, show a video of a named placement.
class RewardedVideos {
public:
    // The placements this build knows: the rewarded one and the skippable one.
    static constexpr const char* RewardedPlacement = "rewardedVideo";
    static constexpr const char* SkippablePlacement = "video";
    // Name of the setting that overrides the build's game identifier.
    static constexpr const char* GameIdSetting = "ad_game_id";

    virtual ~RewardedVideos() = default;

    // A listener owned by a component is dropped once that component is destroyed.
    void AddListener(RewardedVideoListener* listener, const Component* owner);
    // Starts loading. A malformed identifier is reported through the error callback.
    void Initialize(World& world, const std::string& gameId);
    bool IsInitialized() const { return world_ != nullptr; }
    virtual bool IsReady() const = 0;
    // Before initialisation or while no video is ready the show fails (error, then finished with
    // Failed) instead of showing anything.
    void Show(const std::string& placementId);

    // The installed service, or null (then the game goes on without videos).
    static RewardedVideos* Current() { return current_; }
    class Scope {
    public:
        explicit Scope(RewardedVideos& service) : previous_(current_) { current_ = &service; }
        ~Scope() { current_ = previous_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        RewardedVideos* previous_;
    };

    // 7 decimal digits.
    static bool IsValidGameId(std::string_view gameId);
    // The identifier built in (RINGSIDE_AD_GAME_ID), or the setting ad_game_id when set.
    static std::string ConfiguredGameId(const Settings* settings);
    // Empty when the configured identifier is well formed, else an error naming where it came
    // from (never the value: the identifier is a setting and is not written anywhere).
    static std::string CheckConfiguredGameId(const Settings& settings);

protected:
    virtual void OnInitialize() = 0;
    // Called only when initialised and ready.
    virtual void OnShow(const std::string& placementId) = 0;

    World* GetWorldPtr() const { return world_; }
    void PostReady(const std::string& placementId);
    void PostReadyForAllPlacements();
    void PostStarted(const std::string& placementId);
    void PostError(const std::string& message);
    void PostFinished(const std::string& placementId, ShowResult result);

private:
    struct Entry {
        RewardedVideoListener* Listener = nullptr;
        std::weak_ptr<const int> Owner;
        bool Owned = false;
    };
    enum class Kind { Ready, Started, Error, Finished };
    // One callback on its way to one listener. Kept between uses, so a callback posted once the
    // service has run a while allocates nothing.
    struct Pending {
        Kind What = Kind::Ready;
        Entry To;
        std::string Text; // the placement, or the error message
        ShowResult Result = ShowResult::Failed;
        std::uint64_t PostedIn = 0; // frame
    };
    struct Delivery;
    void PostToListeners(Kind what, const std::string& text, ShowResult result);
    void Deliver(std::uint32_t slot);

    World* world_ = nullptr;
    std::vector<Entry> listeners_;
    std::vector<std::unique_ptr<Pending>> pending_; // behind stable pointers: a call may post more
    std::vector<std::uint32_t> freeSlots_;
    // The posted callbacks read pending_: they are dropped if the service goes first.
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
    static inline RewardedVideos* current_ = nullptr;
};

} // namespace ringside
