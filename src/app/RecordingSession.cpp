/*
 * Ties one run of the game to a recording, either filling it or playing it back. Most steps work
 * both ways: when recording they store what the run uses, and when replaying they hand back or
 * compare the stored value. State passes from step to step: PrepareReplayFolder finds the store
 * key, OnSettingsLoaded puts it into the settings and notes whether progress exists, and
 * OnStoresOpen uses that note. Attach then connects the recorder or replayer to the world and the
 * ads before the first frame, and Finish compares or saves the final state hash.
 */
#include "app/RecordingSession.h"

#include "app/AssetHash.h"
#include "app/StateHash.h"
#include "platform/engine/AssetFile.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/World.h"
#include "platform/services/DataFolderLock.h"
#include "platform/services/DurableFile.h"
#include "platform/services/PlainPreferences.h"
#include "platform/services/Settings.h"
#include "platform/services/SocialNetwork.h"
#include "platform/services/TamperStore.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <sodium.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace ringside {
namespace {

namespace fs = std::filesystem;

constexpr const char* kReplayFolderPrefix = "ringside-replay-";

// A missing file is not an error here: the result is empty text, just as after a good read, so a
// caller that needs the contents must check them itself.
std::string ReadIfPresent(const std::string& path, std::string& contents) {
    std::string error;
    if (DurableFile::Read(path, contents, error) == DurableFile::ReadStatus::Failed) {
        return error;
    }
    return {};
}

// Folders of replays that were killed (those of earlier versions hold a copy of a store key): a
// running replay holds its folder's lock, and a folder younger than a minute may be one being made.
void RemoveAbandonedReplayFolders() {
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path(), ec)) {
        std::error_code entryError;
        struct stat info {};
        // lstat looks at the entry itself, so a link that carries the prefix is not followed but
        // skipped as not being a folder. Folders owned by another user are left alone as well.
        if (entry.path().filename().string().rfind(kReplayFolderPrefix, 0) != 0 ||
            ::lstat(entry.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
            info.st_uid != ::geteuid() ||
            now - fs::last_write_time(entry.path(), entryError) < std::chrono::minutes(1) || entryError) {
            continue;
        }
        DataFolderLock lock;
        if (lock.Acquire(entry.path().string()).empty()) {
            fs::remove_all(entry.path(), entryError);
        }
    }
}

} // namespace

// The recorder keeps a reference to the session's own recording_. That stays valid when the
// pointer is returned, because the session sits on the heap and does not move. The seed is stored
// here, and the rest is filled in by the later steps.
std::unique_ptr<RecordingSession> RecordingSession::ToRecord(std::string path, std::uint64_t seed) {
    std::unique_ptr<RecordingSession> session(new RecordingSession());
    session->path_ = std::move(path);
    session->recording_.Seed = seed;
    session->recorder_ = std::make_unique<Recorder>(session->recording_);
    return session;
}

// Returns null with the reason in error when the file does not load; the replayer is made only
// from a recording that passed every check of Load.
std::unique_ptr<RecordingSession> RecordingSession::ToReplay(const std::string& path, std::string& error) {
    std::unique_ptr<RecordingSession> session(new RecordingSession());
    session->path_ = path;
    error = Recording::Load(path, session->recording_);
    if (!error.empty()) {
        return nullptr;
    }
    session->replayer_ = std::make_unique<Replayer>(session->recording_);
    return session;
}

RecordingSession::~RecordingSession() {
    // A plain memset on memory about to be freed may be optimized away; sodium_memzero is made not
    // to be.
    sodium_memzero(key_.data(), key_.size());
    if (device_) {
        // device_ is destroyed only after this body has run, so the installed pointer is taken
        // back first and does not outlive the object.
        Device::Install(nullptr);
    }
    if (!tempFolder_.empty()) {
        std::error_code ec;
        fs::remove_all(tempFolder_, ec);
    }
}

std::string RecordingSession::PrepareReplayFolder(const std::optional<std::string>& keySource,
                                                  std::string& folder) {
    RemoveAbandonedReplayFolders();
    std::string pattern =
        (fs::temp_directory_path() / (std::string(kReplayFolderPrefix) + "XXXXXX")).string();
    // mkdtemp replaces the six X in place with a unique ending, so it needs a writable string, and
    // pattern holds the real folder name afterwards. The folder is open to its owner only.
    if (::mkdtemp(pattern.data()) == nullptr) {
        return "cannot create a folder for the replay under " + fs::temp_directory_path().string();
    }
    // Remembered as soon as the folder exists, so the destructor removes it on each of the error
    // returns below too.
    tempFolder_ = folder = pattern;
    std::string error;
    // Does nothing once an error is set, so several writes can follow one another and the first
    // failure is the one reported.
    auto write = [&](const char* name, const std::string& bytes, mode_t mode) {
        if (error.empty()) {
            error = DurableFile::Replace((fs::path(folder) / name).string(), bytes, mode);
        }
    };
    if (!recording_.Preferences.empty()) {
        write(PlainPreferences::FileName, recording_.Preferences, 0644);
    }
    write(Settings::FileName, nlohmann::json{{"social_network", recording_.SocialNetwork}}.dump(), 0600);
    // A run that began without progress needs no key, so such a recording can be replayed without
    // the player's settings.
    if (recording_.ProgressStore.empty() || !error.empty()) {
        return error;
    }
    // The progress is encrypted under the recording player's store key: the key comes from the
    // player's settings (file or environment) or key file, never from the recording, and stays in
    // memory: a replay that is killed leaves no copy of it in its folder.
    Settings source;
    if (error = source.Load(keySource); !error.empty()) {
        return error;
    }
    const std::string keyFile = (fs::path(source.DataFolder()) / TamperStore::KeyFileName).string();
    // The setting wins over the key file, and the file is read only when there is no setting.
    // keyFrom_ remembers which of the two supplied the key, so that KeyAdvice can name it.
    if (const auto key = source.Get(TamperStore::KeySetting)) {
        key_ = *key;
        keyFrom_ = source.SourceOf(TamperStore::KeySetting);
    } else if (error = ReadIfPresent(keyFile, key_); !error.empty()) {
        return error;
    } else {
        keyFrom_ = keyFile;
    }
    if (key_.empty()) {
        return fmt::format(
            "{}: it starts from stored progress, which opens only with the store key of the player who "
            "recorded it, and {} has none: replay it with that player's --data-dir or "
            "RINGSIDE_STORE_KEY",
            path_, source.DataFolder());
    }
    write(TamperStore::FileName, recording_.ProgressStore, 0600);
    return error;
}

void RecordingSession::OnSettingsLoaded(Settings& settings) {
    std::error_code ec;
    // Asked before the stores are used: OnStoresOpen copies the progress file only if it was there
    // at this point, so a store file created later in start-up is not taken for earlier progress.
    progressExisted_ = fs::exists(fs::path(settings.DataFolder()) / TamperStore::FileName, ec);
    if (!key_.empty()) {
        settings.Override(TamperStore::KeySetting, key_);
    }
}

// Only errors that mention "store key" in a replay carrying a key are swapped for the advice; the
// rest pass through unchanged. The match is on the message's wording, so a change to that wording
// elsewhere has to be followed here.
std::string RecordingSession::StoreError(const std::string& error) const {
    return IsReplay() && !key_.empty() && error.find("store key") != std::string::npos ? KeyAdvice() : error;
}

std::string RecordingSession::KeyAdvice() const {
    return fmt::format("{}: its starting progress does not open with the store key of {}: replay it with the "
                       "--data-dir or RINGSIDE_STORE_KEY of the player who recorded it",
                       path_, keyFrom_);
}

std::string RecordingSession::OnStoresOpen(const Settings& settings, const TamperStore& store,
                                           const PlainPreferences& preferences) {
    const std::string social = settings.Get(SocialNetwork::Setting).value_or("on");
    if (!IsReplay()) {
        recording_.SocialNetwork = social;
        if (std::string error = ReadIfPresent(preferences.Path(), recording_.Preferences); !error.empty()) {
            return error;
        }
        if (progressExisted_) {
            // Copies the file's bytes as they are on disk, still encrypted. Without earlier
            // progress the field stays empty, which a replay reads as a fresh start.
            return ReadIfPresent(store.Path(), recording_.ProgressStore);
        }
        return {};
    }
    // PrepareReplayFolder wrote the recorded value into the replay's settings file, so a
    // difference means another source won; the message names it through SourceOf.
    if (social != recording_.SocialNetwork) {
        return fmt::format("{}: recorded with {} {}, but {} says {}", path_, SocialNetwork::Setting,
                           recording_.SocialNetwork, settings.SourceOf(SocialNetwork::Setting), social);
    }
    // A store that fails its check under this key is moved aside as progress.store.corrupt-<stamp>.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(settings.DataFolder(), ec)) {
        if (entry.path().filename().string().rfind(std::string(TamperStore::FileName) + ".corrupt", 0) == 0) {
            return KeyAdvice();
        }
    }
    return {};
}

// A replay ignores the argument and follows the recording; a recording run keeps the caller's
// choice and notes it.
bool RecordingSession::UsesLocalAds(bool localByDefault) {
    if (IsReplay()) {
        return recording_.AdService == "local";
    }
    recording_.AdService = localByDefault ? "local" : "scripted";
    return localByDefault;
}

// The three arguments go in when recording and come out when replaying. Drawn takes the place of
// an outcome in the file: a recorded "Drawn" comes back as drawn true with outcome Finished, and
// "Skipped" as drawn false with outcome Skipped.
void RecordingSession::ScriptedAds(bool& ready, ShowResult& outcome, bool& drawn) {
    if (!IsReplay()) {
        recording_.AdsReady = ready;
        recording_.AdsOutcome = drawn ? "Drawn" : std::string(ToName(outcome));
        return;
    }
    ready = recording_.AdsReady;
    drawn = recording_.AdsOutcome == "Drawn";
    outcome = recording_.AdsOutcome == "Skipped"  ? ShowResult::Skipped
              : recording_.AdsOutcome == "Failed" ? ShowResult::Failed
                                                  : ShowResult::Finished;
}

std::string RecordingSession::Attach(World& world, RewardedVideos& ads) {
    world_ = &world;
    std::string error;
    const std::string assets = AssetHash::Of(AssetFile::AssetsFolder(), error);
    if (!error.empty()) {
        return error;
    }
    if (!IsReplay()) {
        recording_.AssetHash = assets;
        recording_.ScreenWidth = world.ScreenWidth();
        recording_.ScreenHeight = world.ScreenHeight();
        const Rect safe = Device::Current().SafeArea(world.ScreenWidth(), world.ScreenHeight());
        recording_.InsetLeft = safe.Min.x;
        recording_.InsetBottom = safe.Min.y;
        // The safe area is given by its corners, so the right and top insets are what remains up
        // to the screen's edge: a height of 1920 with Max.y at 1800 gives an InsetTop of 120.
        recording_.InsetRight = static_cast<float>(world.ScreenWidth()) - safe.Max.x;
        recording_.InsetTop = static_cast<float>(world.ScreenHeight()) - safe.Max.y;
        world.SetTap(recorder_.get());
        ads.AddListener(recorder_.get(), nullptr);
        return {};
    }
    // Checked before anything is installed, so a replay with other assets ends with this message
    // and leaves the world, the device and the ads untouched.
    if (assets != recording_.AssetHash) {
        return path_ + ": recorded with other assets than " + AssetFile::AssetsFolder() +
               " (their digests differ); replay it with the assets it was made with (--assets-dir)";
    }
    world.SetScreenSize(recording_.ScreenWidth, recording_.ScreenHeight);
    device_ = std::make_unique<RecordedDevice>(recording_.InsetLeft, recording_.InsetBottom,
                                               recording_.InsetRight, recording_.InsetTop);
    Device::Install(device_.get());
    world.SetTap(replayer_.get());
    ads.AddListener(replayer_.get(), nullptr);
    return {};
}

int RecordingSession::Finish(World& world, const TamperStore* store, const PlainPreferences* preferences) {
    // The tap comes off first, for recording and replay alike, so the world no longer points at an
    // object owned by this session. The return value is 0 for success and 1 for a lost recording
    // or a replay that differs.
    world.SetTap(nullptr);
    const std::string hash = StateHash::Of(world, store, preferences);
    if (!IsReplay()) {
        recording_.FinalHash = hash;
        if (std::string error = recording_.Save(path_); !error.empty()) {
            std::fprintf(stderr, "ringside: --record: %s; the recording of %llu frames is lost\n",
                         error.c_str(), static_cast<unsigned long long>(recording_.Steps.Size()));
            return 1;
        }
        return 0;
    }
    const std::uint64_t frames = recording_.Steps.Size();
    // The stored hash belongs to the state after the last frame, so a replay that stopped at frame
    // 300 of 500 has nothing to compare it with. That is reported but does not count as a failure.
    if (world.Clock().Frame < frames) {
        std::printf("replay: stopped at frame %llu of %llu, before the recording's end; the final state hash "
                    "was not compared\n",
                    static_cast<unsigned long long>(world.Clock().Frame),
                    static_cast<unsigned long long>(frames));
        return 0;
    }
    const std::string divergence = replayer_->Divergence();
    // Both conditions are needed: a divergence the replayer noted on the way fails the replay even
    // if the final states happen to agree.
    if (hash == recording_.FinalHash && divergence.empty()) {
        std::printf("replay: final state hash matches the recording after %llu frames (%s)\n",
                    static_cast<unsigned long long>(frames), hash.c_str());
        return 0;
    }
    std::printf("replay: final state hash differs from the recording after %llu frames: recorded %s, "
                "replayed %s%s%s\n",
                static_cast<unsigned long long>(frames), recording_.FinalHash.c_str(), hash.c_str(),
                divergence.empty() ? "" : "; ", divergence.c_str());
    return 1;
}

} // namespace ringside
