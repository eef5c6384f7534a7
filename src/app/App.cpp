#include "app/App.h"

#include "app/AutoplayBot.h"
#include "app/FightLog.h"
#include "app/FlagValues.h"
#include "app/GridChoice.h"
#include "app/RecordingSession.h"
#include "app/StallWatch.h"
#include "app/WindowBot.h"
#include "core/GameController.h"
#include "diagnostics/DeveloperMode.h"
#include "minigames/AimPundulumMiniGame.h"
#include "platform/engine/AssetFile.h"
#include "platform/engine/IconSet.h"
#include "platform/engine/Log.h"
#include "platform/engine/PhysicsWorld.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/services/AudioManager.h"
#include "platform/services/DataFolderLock.h"
#include "platform/services/Localization.h"
#include "platform/services/OutputFile.h"
#include "platform/services/PlainPreferences.h"
#include "platform/services/RewardedVideosLocal.h"
#include "platform/services/RewardedVideosScripted.h"
#include "platform/services/SaveAlerts.h"
#include "platform/services/Settings.h"
#include "platform/services/SocialNetwork.h"
#include "platform/services/SoundRecipes.h"
#include "platform/services/TamperStore.h"
#include "progression/BalanceConstants.h"
#include "saves/GameServices.h"
#include "saves/PlayerSaves.h"
#include "scenes/SceneBuilders.h"
#ifdef RINGSIDE_HAS_DESKTOP
#include "platform/desktop/DesktopApp.h"
#include "platform/desktop/MixerAudio.h"
#endif
#if defined(__EMSCRIPTEN__)
#include "platform/services/DurableFile.h"
#include "platform/web/BrowserDevice.h"
#include "platform/web/BrowserPage.h"
#include "platform/web/BrowserStorage.h"
#include "platform/web/PageLoop.h"
#endif

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ringside {
namespace {

[[maybe_unused]] constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;
// A headless run with no limit of its own stops after this much game time instead of running forever.
constexpr double kDefaultHeadlessSeconds = 600.0;
// Upper bounds of the number flags: far past any run's use, short of running for ever.
constexpr double kMaxSeconds = 1e6;
constexpr int kMaxFights = 1000000;
constexpr int kMaxLevels = 10000;
constexpr int kMaxFrames = 100000000;
constexpr int kMaxWindowPoints = 16384;
constexpr const char* kAutoplayExpected = "perfect, good, normal, random or a number from 0 to 1";

struct Options {
    bool Headless = false;
    std::string DataDir;
    std::uint64_t Seed = 1;
    bool LogLines = false;
    double Seconds = 0.0;
    int Fights = 0;
    std::string Autoplay;
    bool Summary = false;
    std::string AssetsDir;
    std::string Ads;    // scripted video outcome: finish, skip, fail, random or none (never ready)
    std::string Attack; // mini-games pressed in the selection grid before the first fight
    std::string Dodge;
    std::string Watch;    // the bot's chance to watch an offered video; empty: as --ads finish
    std::string Upgrades; // the bot's upgrade plan
    std::string Balance;  // a file of what-if balance constants
    bool Developer = false;
    // Window (desktop backend).
    int Width = 540;
    int Height = 960;
    std::string Screenshot;
    int Frames = 0;
    int BenchFrames = 0;
    std::string Record;
    std::string Replay;
    std::string FightCsv;
    int UntilLevel = 0;
};

// "a, b or c" of the names a grid flag offers.
std::string NameList(const std::vector<std::string_view>& names) {
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        list += (i == 0 ? "" : (i + 1 == names.size() ? " or " : ", ")) + std::string(names[i]);
    }
    return list;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "ringside: %s\n", message.c_str());
#if defined(__EMSCRIPTEN__)
    BrowserPage::ShowNotice("ringside: " + message); // a page has no terminal to read it in
#endif
    return 2;
}

// Counts decided fights and prints the app's own labelled state lines.
class FightTracker {
public:
    int Fights = 0;
    int Victories = 0;
    // Decided fights whose window choice is made: the game has since returned to Calm, to wait
    // for the next fight or (after the extra punch) on its way back into the revived fight.
    int Settled = 0;

    void OnState(GameState state) {
        if (state == GameState::Calm && Fights > Settled) {
            Settled = Fights;
        } else if (state == GameState::Victory) {
            ++Fights;
            ++Victories;
        } else if (state == GameState::Defeat) {
            ++Fights;
        }
    }
};

// The pendulum keeps a difficulty level of its own; reports it whenever it has changed since the
// previous frame. A new pendulum (the fight scene loaded again) starts a new baseline.
class PendulumLevelWatch {
public:
    std::optional<DifficultyLevels> Changed() {
        const AimPundulumMiniGame* pendulum = AimPundulumMiniGame::Instance;
        if (pendulum != watched_) {
            watched_ = pendulum;
            if (pendulum) {
                level_ = pendulum->CurrentDifficulty;
            }
            return std::nullopt;
        }
        if (!pendulum || pendulum->CurrentDifficulty == level_) {
            return std::nullopt;
        }
        level_ = pendulum->CurrentDifficulty;
        return level_;
    }

private:
    const AimPundulumMiniGame* watched_ = nullptr;
    DifficultyLevels level_ = DifficultyLevels::Normal;
};

} // namespace

// The page build runs its frames from the browser, so nothing watches them from outside.
int RunApp(int argc, char** argv, [[maybe_unused]] const RunWatcher* watcher) {
    Options options;
    CLI::App cli{"Ringside: a boxing game of timing. Earn hits with quick mini-games, dodge the blows, climb "
                 "the campaign."};
    cli.add_flag("--headless", options.Headless,
                 "run without a window: fixed 1/60 s frames, as fast as the machine runs");
    AddText(cli, "--data-dir", options.DataDir, "a folder", "folder of the stored progress and settings");
    AddSeed(cli, "--seed", options.Seed, "seed of the game's random source");
    cli.add_flag("--log", options.LogLines, "print every log line, stamped with the game clock");
    AddPositiveNumber(cli, "--seconds", options.Seconds, "seconds", kMaxSeconds,
                      "stop after this many seconds of game time");
    AddPositiveCount(cli, "--fights", options.Fights, "fights", kMaxFights,
                     "stop after this many decided fights");
    AddPositiveCount(cli, "--until-level", options.UntilLevel, "levels", kMaxLevels,
                     "stop once the fights of the campaign's first LEVELS levels are won (without a window, "
                     "and unless --seconds or --fights say otherwise, within 600 game seconds per level)");
    AddText(cli, "--fight-csv", options.FightCsv, "a file name",
            "write one CSV row per decided fight (level, result, rounds, hits, dodges, coins, upgrades, "
            "videos, game seconds) to FILE");
    AddText(cli, "--autoplay", options.Autoplay, kAutoplayExpected,
            "let a bot play: perfect, good, normal, random, or a Perfect chance 0..1");
    cli.add_flag("--summary", options.Summary, "print one JSON line about the run at exit");
    const std::string attackNames = NameList(GridChoice::AttackNames());
    const std::string dodgeNames = NameList(GridChoice::DodgeNames());
    AddText(cli, "--attack", options.Attack, attackNames,
            "attack mini-game to pick in the selection grid before the first fight: " + attackNames,
            [](const std::string& v) { return GridChoice::AttackIndex(v).has_value(); });
    AddText(cli, "--dodge", options.Dodge, dodgeNames,
            "dodge mini-game to pick in the selection grid before the first fight: " + dodgeNames,
            [](const std::string& v) { return GridChoice::DodgeIndex(v).has_value(); });
    AddText(
        cli, "--watch", options.Watch, "a chance from 0 to 1",
        "the bot's chance to watch each video it is offered (x5, extra punch, chest, an upgrade the coins "
        "do not pay for), drawn from a stream of its own (default: every window offer with --ads finish, "
        "none otherwise, and no upgrade videos)",
        [](const std::string& v) { return PlayerModel::ParseWatch(v).has_value(); });
    AddText(cli, "--upgrades", options.Upgrades, "alternate, health, power, cheapest or none",
            "the upgrades the bot buys: Health and Power in turn (the default), only one of them, the "
            "cheaper one, or none",
            [](const std::string& v) { return ParseUpgradePlan(v).has_value(); });
    AddText(cli, "--balance", options.Balance, "a file of balance constants",
            "what-if constants for the balance formulas, from a JSON file laid out as "
            "assets/balance/defaults.json (headless runs only; the simulator's --balance)");
    cli.add_flag("--developer", options.Developer,
                 "show the developer tools: the log console's button, the frame rate, the device clock and "
                 "battery (the setting developer_mode does the same)");
    AddText(
        cli, "--ads", options.Ads, "finish, skip, fail, random or none",
        "scripted rewarded videos: finish, skip, fail, random (each video's outcome drawn from --seed), or "
        "none (never ready; the headless default)",
        [](const std::string& v) {
            return v == "finish" || v == "skip" || v == "fail" || v == "random" || v == "none";
        });
    AddText(cli, "--assets-dir", options.AssetsDir, "an existing folder",
            "folder of the game's data files (default: the built-in assets)", [](const std::string& v) {
                std::error_code error;
                return std::filesystem::is_directory(v, error);
            });
    // Window flags; the window opens when a display exists and --headless is not given.
    AddPositiveCount(cli, "--width", options.Width, "points", kMaxWindowPoints,
                     "window width in points (default 540)");
    AddPositiveCount(cli, "--height", options.Height, "points", kMaxWindowPoints,
                     "window height in points (default 960)");
    AddText(cli, "--screenshot", options.Screenshot, "a file name",
            "write a PNG of frame --frames (default 1) and stop");
    AddPositiveCount(cli, "--frames", options.Frames, "frames", kMaxFrames, "stop after this many frames");
    AddPositiveCount(cli, "--bench-frames", options.BenchFrames, "frames", kMaxFrames,
                     "time this many frames and as many empty ones, print median and p99, stop");
    AddText(cli, "--record", options.Record, "a file name",
            "write what this run takes in (seed, screen, start, time steps, pointer, videos) and its "
            "final state hash to FILE");
    auto* replayFlag = AddText(cli, "--replay", options.Replay, "a recording file",
                               "play FILE back exactly, in the window or headless, and check its final "
                               "state hash (exit 1 when it differs)");
    // A replay takes the seed, the videos and every press (the grid picks too) from the recording.
    replayFlag->excludes("--record")->excludes("--autoplay")->excludes("--seed")->excludes("--ads");
    replayFlag->excludes("--attack")->excludes("--dodge")->excludes("--watch")->excludes("--upgrades");
    // A recording does not hold the constants: its replay would play by the game's own.
    replayFlag->excludes("--balance");
    cli.get_option("--balance")->excludes("--record");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        return Fail(e.what());
    }

    const bool wantsWindow = !options.Screenshot.empty() || options.BenchFrames > 0;
#ifdef RINGSIDE_HAS_DESKTOP
    const bool windowed = !options.Headless && DesktopDisplayAvailable();
    if (wantsWindow && options.Headless) {
        return Fail("--screenshot and --bench-frames draw in a window: drop --headless");
    }
    if (wantsWindow && !windowed) {
        return Fail(
            "--screenshot and --bench-frames need a display: set DISPLAY, or SDL_VIDEODRIVER=offscreen");
    }
#else
    const bool windowed = false;
    if (wantsWindow) {
        return Fail("--screenshot and --bench-frames need the desktop backend, which this build lacks");
    }
#endif
    if (!options.Screenshot.empty() && options.Frames == 0) {
        options.Frames = 1;
    }

    std::optional<BotSkill> skill;
    if (!options.Autoplay.empty()) {
        skill = BotSkill::Parse(options.Autoplay);
        if (!skill) {
            return Fail("--autoplay: expected " + std::string(kAutoplayExpected) + ", got " +
                        QuoteValue(options.Autoplay));
        }
    }
    for (const char* flag : {"--watch", "--upgrades"}) {
        if (cli.count(flag) > 0 && !skill) {
            return Fail(std::string(flag) + ": only the autoplay bot (--autoplay) plays by it");
        }
    }
    // A player who may watch needs videos to watch: without a window and without --ads, every one finishes.
    if (!options.Watch.empty() && options.Ads.empty() && !windowed) {
        options.Ads = "finish";
    }
    PlayerModel player;
    player.Watch = options.Ads == "finish" ? 1.0 : 0.0;
    if (!options.Watch.empty()) {
        player.Watch = *PlayerModel::ParseWatch(options.Watch);
        player.UpgradeVideos = true;
    }
    if (!options.Upgrades.empty()) {
        player.Upgrades = *ParseUpgradePlan(options.Upgrades);
    }
    BalanceConstants whatIf;
    if (!options.Balance.empty()) {
        if (windowed) {
            return Fail("--balance: what-if constants are for headless runs (--headless), not for play");
        }
        if (std::string error = BalanceConstants::Load(options.Balance, whatIf); !error.empty()) {
            return Fail("--balance: " + error);
        }
    }
    // Uninstalled when the run ends, whichever way it ends.
    struct WhatIfScope {
        explicit WhatIfScope(const BalanceConstants* c) { BalanceConstants::Install(c); }
        ~WhatIfScope() { BalanceConstants::Install(nullptr); }
    } whatIfScope(options.Balance.empty() ? nullptr : &whatIf);
    // Without a window only a bot can decide a fight; a run that waits for fights nobody plays would
    // end at the default stop with nothing decided.
    const bool fightsHaveAPlayer = windowed || skill.has_value() || !options.Replay.empty();
    if (options.Fights > 0 && !fightsHaveAPlayer) {
        return Fail("--fights: a run without a window needs --autoplay to decide the fights");
    }

    std::unique_ptr<RecordingSession> session;
    if (!options.Replay.empty()) {
        std::string error;
        if (session = RecordingSession::ToReplay(options.Replay, error); !session) {
            return Fail(error);
        }
        options.Seed = session->GetRecording().Seed;
        options.Width = session->GetRecording().ScreenWidth;
        options.Height = session->GetRecording().ScreenHeight;
    } else if (!options.Record.empty()) {
        session = RecordingSession::ToRecord(options.Record, options.Seed);
    }

    if (!options.AssetsDir.empty()) {
        AssetFile::SetAssetsFolder(options.AssetsDir);
    }
    if (std::string error =
            Localization::Instance().LoadTable(AssetFile::AssetsFolder() + "/localization.json");
        !error.empty()) {
        return Fail(error);
    }
    if (std::string error = IconSet::Instance().Load("icons.json"); !error.empty()) {
        return Fail(error);
    }
    FightSceneTuning tuning;
    if (std::string error = FightSceneTuning::Load("scenes/fight.json", tuning); !error.empty()) {
        return Fail(error);
    }
    // Audio: the recipes of every sound group and playlist, registered with the backend's manager.
    SoundRecipes sounds;
    if (std::string error = SoundRecipes::Load("audio/sounds.json", sounds); !error.empty()) {
        return Fail(error);
    }

    // Saves: the data folder's settings, then the stores. A fatal error stops here, before the
    // world exists, and the progress store is opened last so that it stays untouched by the others.
    std::optional<std::string> dataDir;
    if (cli.count("--data-dir") > 0) {
        dataDir = options.DataDir;
    }
#if defined(__EMSCRIPTEN__)
    // Every durable write of the stores is copied to the browser's storage.
    DurableFile::SetDurableWriteObserver(&BrowserStorage::RequestFlush);
    BrowserDevice browserDevice;
    if (std::string error = browserDevice.Load("device.json"); !error.empty()) {
        return Fail(error);
    }
    Device::Install(&browserDevice);
#endif
    Settings settings;
    SocialNetwork social;
    PlainPreferences preferences;
    TamperStore store;
    DataFolderLock lock;
    // A file-size limit (ulimit -f) must fail the write, as a full disk does, not kill the game.
    std::signal(SIGXFSZ, SIG_IGN);
    // What happens to the player's files always reaches stderr, --log or not.
    SaveAlerts::SetListener(
        [](const SaveAlert& alert) { std::fprintf(stderr, "ringside: %s\n", alert.Message.c_str()); });
    // Files asked for on the command line never go into the player's data folder, the replay's either.
    std::vector<std::string> dataFolders;
    if (std::string ignored; session && session->IsReplay()) {
        dataFolders.push_back(Settings::FolderFor(dataDir, ignored));
        std::string folder;
        if (std::string error = session->PrepareReplayFolder(dataDir, folder); !error.empty()) {
            return Fail(error);
        }
        dataDir = folder; // the replay never touches the player's own data folder
    }
    if (std::string error = settings.Load(dataDir); !error.empty()) {
        return Fail(error);
    }
    dataFolders.push_back(settings.DataFolder());
    for (const auto& [flag, path] : {std::pair<const char*, const std::string&>{"--record", options.Record},
                                     {"--fight-csv", options.FightCsv},
                                     {"--screenshot", options.Screenshot}}) {
        if (std::string error;
            !path.empty() && !(error = OutputFile::Check(flag, path, dataFolders)).empty()) {
            return Fail(error);
        }
    }
    if (options.Developer) {
        settings.Override(DeveloperMode::SettingName, "true");
    }
    if (std::string error = DeveloperMode::Check(settings); !error.empty()) {
        return Fail(error);
    }
    if (std::string error = lock.Acquire(settings.DataFolder()); !error.empty()) {
        return Fail(error);
    }
    if (session) {
        session->OnSettingsLoaded(settings);
    }
    if (std::string error = social.Configure(settings); !error.empty()) {
        return Fail(error);
    }
    if (std::string error = preferences.Open(settings.DataFolder()); !error.empty()) {
        return Fail(error);
    }
    if (std::string error = store.Open(settings); !error.empty()) {
        return Fail(session ? session->StoreError(error) : error);
    }
    if (std::string error = RewardedVideos::CheckConfiguredGameId(settings); !error.empty()) {
        return Fail(error);
    }
    if (session) {
        if (std::string error = session->OnStoresOpen(settings, store, preferences); !error.empty()) {
            return Fail(error);
        }
    }
    GameServices services{&settings, &store, &preferences, &social};
    const GameServices::Scope servicesScope(services);
    // Rewarded videos: the local countdown video in a window, else the scripted service.
    bool adsReady = !options.Ads.empty() && options.Ads != "none";
    ShowResult adsOutcome = options.Ads == "skip"   ? ShowResult::Skipped
                            : options.Ads == "fail" ? ShowResult::Failed
                                                    : ShowResult::Finished;
    bool adsDrawn = options.Ads == "random";
    bool localVideos = windowed && options.Ads.empty();
    if (session) {
        session->ScriptedAds(adsReady, adsOutcome, adsDrawn);
        localVideos = session->UsesLocalAds(localVideos);
    }
    // The fight log listens to the video service, so it outlives it.
    OutputFile fightCsv;
    std::optional<FightLog> fightLog;
    if (!options.FightCsv.empty()) {
        if (std::string error = fightCsv.Create(options.FightCsv); !error.empty()) {
            return Fail("--fight-csv " + error);
        }
    }
    if (!options.FightCsv.empty() || options.UntilLevel > 0) {
        fightLog.emplace(options.FightCsv.empty() ? nullptr : &fightCsv);
    }
    ScriptedRewardedVideos scriptedAds(adsReady);
    scriptedAds.DefaultOutcome = adsOutcome;
    if (adsDrawn) {
        scriptedAds.DrawOutcomes(options.Seed);
    }
    LocalRewardedVideos localAds(options.Seed);
    RewardedVideos& ads = localVideos ? static_cast<RewardedVideos&>(localAds) : scriptedAds;
    const RewardedVideos::Scope adsScope(ads);
    if (fightLog) {
        ads.AddListener(&*fightLog, nullptr);
    }

    Random::SetSeed(options.Seed);
    World world;
    PhysicsWorld physics(world); // ragdolls and the punching machine's bag
    RegisterScenes(world, tuning);

    Log::SetClock([&world] { return world.Time(); });
    int sink = 0;
    if (options.LogLines) {
        // Lines logged before the printer existed come first, with the stamps they were written at.
        sink = Log::AddSink(
            [](const LogLine& line) { std::printf("[%8.3f] %s\n", line.GameTime, line.Message.c_str()); });
    }
    FightTracker tracker;
    const int stateToken = GameController::OnGameStateChanged.Add([&](GameState state) {
        if (options.LogLines) {
            std::printf("[%8.3f] state: %s\n", world.Time(), std::string(ToName(state)).c_str());
        }
        tracker.OnState(state);
    });

    std::optional<AutoplayBot> bot;
    std::optional<WindowBot> windowBot;
    if (skill) {
        bot.emplace(*skill, options.Seed);       // the bot draws from its own generator, seeded alike
        windowBot.emplace(player, options.Seed); // and this one from a stream of its own
    }
    double limit = options.Seconds;
    if (limit <= 0.0 && options.Fights <= 0 && options.Frames <= 0 && !windowed &&
        !(session && session->IsReplay())) {
        // A campaign goal gets time in proportion to it.
        limit = kDefaultHeadlessSeconds * std::max(1, options.UntilLevel);
    }
    // A cap that ends a run before its goal (--until-level, else --fights) says so: the run did not
    // do what was asked.
    std::string capNote;
    auto noteCap = [&](const std::string& cap) {
        if (options.UntilLevel > 0 && FightLog::CurrentLevel() <= options.UntilLevel) {
            capNote = fmt::format("stopped by {} at level {}, before --until-level {} was reached", cap,
                                  FightLog::CurrentLevel(), options.UntilLevel);
        } else if (options.UntilLevel <= 0 && options.Fights > 0 &&
                   (bot ? tracker.Settled : tracker.Fights) < options.Fights) {
            capNote =
                fmt::format("stopped by {} after {} of --fights {}", cap, tracker.Fights, options.Fights);
        }
    };
    const std::string secondsCap = options.Seconds > 0.0
                                       ? fmt::format("--seconds {}", options.Seconds)
                                       : fmt::format("the default cap of {} game seconds", limit);
    // Runs nobody watches stop when a fight stands still, rather than run for ever.
    const bool unwatched = (!windowed && bot.has_value()) || (session && session->IsReplay());
    StallWatch stallWatch;
    std::string stalled;
    GridChoice gridChoice(options.Attack, options.Dodge);
    PendulumLevelWatch pendulumLevel;
    // Before each frame: the run's limits, the grid choice, then the bot. False ends the run.
    auto beforeFrame = [&](World& w) {
        if (options.LogLines) {
            if (const auto level = pendulumLevel.Changed()) {
                std::printf("[%8.3f] pendulum: %s\n", w.Time(), std::string(ToName(*level)).c_str());
            }
        }
        if (session && session->IsOver(w)) {
            return false;
        }
        if (limit > 0.0 && w.Time() >= limit - kTimeEpsilon) {
            noteCap(secondsCap);
            return false;
        }
        if (unwatched && GameController::Instance) {
            stallWatch.Observe(GameController::Instance->CurrentGameState, w.Time());
            if (stalled = stallWatch.Stalled(w.Time()); !stalled.empty()) {
                return false;
            }
        }
        // With a bot the run also takes the last window's choice; without one nobody would.
        if (options.Fights > 0 && (bot ? tracker.Settled : tracker.Fights) >= options.Fights) {
            if (options.UntilLevel > 0) {
                noteCap(fmt::format("--fights {}", options.Fights));
            }
            return false;
        }
        if (fightLog) {
            fightLog->BeforeFrame(w);
            if (options.UntilLevel > 0 && tracker.Settled == tracker.Fights &&
                FightLog::CurrentLevel() > options.UntilLevel) {
                return false;
            }
        }
        // The command line's picks are pressed before anybody plays.
        if (gridChoice.BeforeFrame(w)) {
            return true;
        }
        if (!gridChoice.Error().empty()) {
            return false;
        }
        if (windowBot) {
            windowBot->BeforeFrame(w);
        }
        // The fight starts only once the shopping between fights is done.
        if (bot && !(windowBot && windowBot->CanBuy(w))) {
            bot->BeforeFrame(w);
        }
        return true;
    };

    const auto wallStart = std::chrono::steady_clock::now();
    std::uint64_t frames = 0;
    int status = 0;
#ifdef RINGSIDE_HAS_DESKTOP
    std::unique_ptr<DesktopApp> desktop;
    if (windowed) {
        desktop = std::make_unique<DesktopApp>();
        DesktopOptions window{options.Width, options.Height, options.Screenshot, options.Frames,
                              options.BenchFrames};
        if (const int portrait = PortraitWidth(options.Width, options.Height); portrait != options.Width) {
            std::fprintf(
                stderr, "ringside: the game plays in portrait: the window opens %d x %d instead of %d x %d\n",
                portrait, options.Height, options.Width, options.Height);
        }
#if defined(__EMSCRIPTEN__)
        window.FixedStepInRealTime = skill.has_value(); // a bot run in the page steps as headless runs do
#endif
        if (std::string error = desktop->Open(world, window); !error.empty()) {
            std::fprintf(stderr, "ringside: %s\n", error.c_str());
#if defined(__EMSCRIPTEN__)
            BrowserPage::ShowNotice("Ringside cannot draw in this browser: it needs WebGL 2 with hardware "
                                    "acceleration on. Reload the page, or play it in an up-to-date Chrome, "
                                    "Firefox, Safari or Edge.");
#endif
            return 1;
        }
    }
    // Audio: the window plays through SDL2_mixer (destroyed before the window's SDL shuts down).
    std::unique_ptr<MixerAudio> mixer;
    if (windowed) {
        mixer = std::make_unique<MixerAudio>();
        if (std::string error = mixer->Open(sounds); !error.empty()) {
            std::fprintf(stderr, "ringside: warning: %s\n", error.c_str());
        }
        AudioManager::Install(mixer.get());
    }
#endif
    sounds.Register(AudioManager::Current()); // audio: the headless manager records the same groups
    if (session) {
        if (std::string error = session->Attach(world, ads); !error.empty()) {
            return Fail(error);
        }
    }
    // Whatever a frame changed in the progress and the preferences is saved at its end, each file
    // with one flush, so a run killed between frames keeps every frame that ended.
    auto saveStores = [&store, &preferences] {
        store.Flush();
        preferences.Flush();
    };
    world.FrameEnded.Add(saveStores);
    world.LoadFirstScene(std::string(ToName(SceneNames::FirstScene)));
    // The end of the run, after its last frame.
    auto finish = [&]() {
        saveStores(); // what the first scene's build changed, when no frame ran
        if (fightLog) {
            fightLog->Finish();
        }
        if (!options.FightCsv.empty()) {
            if (std::string error = fightCsv.Commit(); !error.empty()) {
                const int rows = static_cast<int>(fightLog->Rows().size());
                const int lost = rows - fightLog->RowsWritten();
                std::fprintf(stderr, "ringside: --fight-csv: %s; %d of the run's %d rows are lost\n",
                             error.c_str(), fightCsv.Failed() ? lost : rows, rows);
                status = 1;
            }
        }
        if (!capNote.empty()) {
            std::fflush(stdout); // the note follows the log lines and precedes the summary
            std::fprintf(stderr, "ringside: %s\n", capNote.c_str());
        }
        if (session) {
            status = std::max(status, session->Finish(world, &store, &preferences));
        }
        if (!gridChoice.Error().empty()) {
            GameController::OnGameStateChanged.Remove(stateToken);
            world.Clear();
            if (sink) {
                Log::RemoveSink(sink);
            }
            std::fflush(stdout);
            return Fail(gridChoice.Error());
        }
        const double wallMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();

        if (options.Summary) {
            const GameState state =
                GameController::Instance ? GameController::Instance->CurrentGameState : GameState::Calm;
            const UserInfo* info = PlayerSaves::Instance ? &PlayerSaves::Instance->CurrentUserInfo : nullptr;
            std::printf(
                "%s\n",
                fmt::format(
                    "{{\"frames\": {}, \"game_seconds\": {:.3f}, \"wall_ms\": {:.1f}, \"state\": \"{}\", "
                    "\"level\": {}, \"coins\": {}, \"fights\": {}, \"victories\": {}, \"saves_failed\": {}}}",
                    frames, world.Time(), wallMs, ToName(state), info ? info->CompanyLevel.Get() : 0,
                    info ? info->Coins.Get() : 0, tracker.Fights, tracker.Victories,
                    SaveAlerts::FailedSaves())
                    .c_str());
        }
        GameController::OnGameStateChanged.Remove(stateToken);
        world.Clear();
        saveStores(); // what the teardown changed
        Log::SetClock(nullptr);
        if (sink) {
            Log::RemoveSink(sink);
        }
        std::fflush(stdout);
        // Changes that never reached the disk make a failed run, however the game ended: one line says
        // which files miss them and why.
        if (const std::vector<SaveAlert> unsaved = SaveAlerts::Unsaved(); !unsaved.empty()) {
            std::string files;
            for (const SaveAlert& alert : unsaved) {
                files += (files.empty() ? "" : " and ") + alert.File;
            }
            std::fprintf(
                stderr,
                "ringside: changes of this run could not be saved to %s (%d failed saves; last: %s)\n",
                files.c_str(), SaveAlerts::FailedSaves(), std::strerror(unsaved.back().Errno));
            status = 1;
        }
        SaveAlerts::SetListener(nullptr);
        if (!stalled.empty()) {
            std::fprintf(stderr, "ringside: %s\n", stalled.c_str());
            status = 1;
        }
        return status;
    };
#if defined(__EMSCRIPTEN__)
    // The page runs the frames; the title tells a waiting test that the game drew its first frame,
    // and that the run ended once its saves are in the browser's storage.
    PageLoop::Run(
        [&]() {
            const bool more = desktop->Frame(world, beforeFrame);
            static bool drawn = false;
            if (!drawn) {
                drawn = true;
                BrowserPage::SetTitle("Ringside: ready");
                BrowserPage::Shown();
            }
            return more;
        },
        [&]() {
            status = desktop->Status();
            frames = desktop->FramesRun();
            finish();
            BrowserStorage::WhenKept([](const std::string& error) {
                BrowserPage::SetTitle(error.empty() ? "Ringside: done" : "Ringside: done, not saved");
            });
        });
#else
#ifdef RINGSIDE_HAS_DESKTOP
    if (desktop) {
        status = desktop->Run(world, beforeFrame);
        frames = desktop->FramesRun();
    }
#endif
    if (watcher && watcher->Started) {
        watcher->Started(world);
    }
    while (!windowed && (options.Frames <= 0 || frames < static_cast<std::uint64_t>(options.Frames)) &&
           beforeFrame(world)) {
        world.Tick(kHeadlessFrameSeconds);
        ++frames;
        if (watcher && watcher->FrameDone) {
            watcher->FrameDone(world);
        }
        if (options.Frames > 0 && frames == static_cast<std::uint64_t>(options.Frames)) {
            noteCap(fmt::format("--frames {}", options.Frames));
        }
    }
    return finish();
#endif
}

} // namespace ringside
