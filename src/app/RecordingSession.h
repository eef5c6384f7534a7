#pragma once

#include "app/RecordedDevice.h"
#include "app/Recorder.h"
#include "app/Recording.h"
#include "app/Replayer.h"

#include <memory>
#include <optional>
#include <string>

namespace ringside {

class PlainPreferences;
class RewardedVideos;
class ScriptedRewardedVideos;
class Settings;
class TamperStore;
class World;

// The app's side of --record and --replay, in the order of a run: the data folder, the stores, the
// video service, the frames, and the final state hash (written, or compared with the recorded one).
class RecordingSession {
public:
    // --record FILE: the file is written at the end of the run.
    static std::unique_ptr<RecordingSession> ToRecord(std::string path, std::uint64_t seed);
    // --replay FILE: null with `error` set when the file cannot be replayed.
    static std::unique_ptr<RecordingSession> ToReplay(const std::string& path, std::string& error);
    ~RecordingSession();

    bool IsReplay() const { return replayer_ != nullptr; }
    const Recording& GetRecording() const { return recording_; }

    // Replay: a private data folder holding the recorded start (preferences, progress store), never the
    // player's own. A recording that carries progress needs the store key of `keySource` (the player's data
    // folder settings or RINGSIDE_STORE_KEY). Empty text or why not.
    std::string PrepareReplayFolder(const std::optional<std::string>& keySource, std::string& folder);
    // Once the settings are loaded, before the stores open; a replay hands them the player's key.
    void OnSettingsLoaded(Settings& settings);
    // What to say when the progress store does not open: in a replay that needs the player's key,
    // which key was tried and how to pass the right one, instead of the private folder's paths.
    std::string StoreError(const std::string& error) const;
    // Once the stores are open: recording captures the start; a replay checks that it opened it.
    std::string OnStoresOpen(const Settings& settings, const TamperStore& store,
                             const PlainPreferences& preferences);
    // Which service the run uses (recorded, or replayed as recorded), and its scripted readiness.
    bool UsesLocalAds(bool localByDefault);
    // The scripted service's readiness and outcome (or whether outcomes are drawn): noted when
    // recording, replaced when replaying.
    void ScriptedAds(bool& ready, ShowResult& outcome, bool& drawn);
    // Before the first scene: the assets, the screen and the device; installs the frame tap.
    std::string Attach(World& world, RewardedVideos& ads);
    // Replay: every recorded frame has run.
    bool IsOver(const World& world) const { return replayer_ && replayer_->IsOver(world); }
    // After the last frame: writes the recording, or reports the replay's outcome. Returns the exit status.
    int Finish(World& world, const TamperStore* store, const PlainPreferences* preferences);

private:
    RecordingSession() = default;
    std::string KeyAdvice() const;

    Recording recording_;
    std::string path_;
    std::unique_ptr<Recorder> recorder_;
    std::unique_ptr<Replayer> replayer_;
    std::unique_ptr<RecordedDevice> device_;
    std::string tempFolder_;
    std::string key_;     // replay: the player's store key, in memory only
    std::string keyFrom_; // where it came from, for messages
    bool progressExisted_ = false;
    World* world_ = nullptr;
};

} // namespace ringside
