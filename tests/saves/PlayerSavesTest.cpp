/*
 * Checks how the player's progress and the three switches move between memory and the store. Tests
 * call Start, whose callback can set fields before the component loads, and then compare the live
 * object with a reopened store, so that memory and saved values are judged apart. Absent values
 * read as 0 or false, and the first-enter flag decides whether the first-run values are written.
 * TimeInGame counts parameter changes, not time. The last test runs inside a fight, where a new
 * health level also resets the player's bar.
 */
#include "core/HpBarController.h"
#include "platform/services/DurableFile.h"
#include "platform/services/Localization.h"
#include "saves/SavesFixture.h"
#include "support/FightWorld.h"

#include <algorithm>
#include <climits>
#include <variant>
#include <vector>

namespace ringside {
namespace {

using savestest::Key;
using savestest::SavesTest;

TEST_F(SavesTest, FirstRunStoresTheSwitchesOnceAndRaisesTheLevelsInMemoryOnly) {
    Localization::Instance().SetLanguage("German");
    // The callback acts before loading does, so the frame rate of 30 set here must come out as 60.
    // German is replaced by English in the same way.
    PlayerSaves& saves = Start([](PlayerSaves& s) { s.GetWorld().SetTargetFrameRate(30); });
    EXPECT_EQ(GetWorld().TargetFrameRate(), 60);
    EXPECT_EQ(Localization::Instance().CurrentLanguage(), "English");

    EXPECT_TRUE(saves.IsMusicOn && saves.IsSoundsOn && saves.IsVibrationsOn);
    const UserInfo::Dictionary expected = {
        {"UserName", std::string()}, {"HealthLevel", 1},  {"Coins", 0},      {"PowerLevel", 1},
        {"CompanyLevel", 1},         {"DamageRecord", 0}, {"TimeInGame", 0},
    };
    EXPECT_EQ(saves.CurrentUserInfo.GetDictionary(), expected);

    // The levels are 1 in memory while the store has nothing for them yet and reads 0. Reopening
    // shows what was saved rather than what the live object holds.
    auto stored = Reopened();
    for (SaveEnums flag :
         {SaveEnums::FirstEnter, SaveEnums::MusicOn, SaveEnums::SoundsOn, SaveEnums::VibrationOn}) {
        EXPECT_TRUE(stored->GetFlag(Key(flag))) << Key(flag);
    }
    // The raised levels reach the store only with their first change.
    for (SaveEnums key : {SaveEnums::HealthLevel, SaveEnums::PowerLevel, SaveEnums::CompanyLevel}) {
        EXPECT_EQ(stored->GetInt(Key(key)), 0) << Key(key);
    }

    // A second start must not run the first-run writes again over a switched setting.
    saves.SwitchMusicOnOff();
    EXPECT_FALSE(Start().IsMusicOn);
    EXPECT_FALSE(Reopened()->GetFlag(Key(SaveEnums::MusicOn)));
}

TEST_F(SavesTest, LoadingTakesStoredValuesAndRaisesOnlyTheLevels) {
    // With this flag already set the start is not a first run, so absent switches load as off
    // instead of being written as on.
    store_.SetFlag(Key(SaveEnums::FirstEnter), true);
    store_.SetFlag(Key(SaveEnums::SoundsOn), true); // music and vibration stay absent: off
    store_.SetText(Key(SaveEnums::UserName), "Ann");
    struct Case {
        SaveEnums key;
        std::int32_t stored;
        std::int32_t loaded;
    };
    // Only the three levels have a lower bound, which is 1: a stored -4 loads as 1 and a stored 6
    // stays 6. Coins have none, so -5 stays -5.
    const std::vector<Case> cases = {
        {SaveEnums::HealthLevel, 0, 1},    {SaveEnums::HealthLevel, -4, 1},
        {SaveEnums::HealthLevel, 6, 6},    {SaveEnums::PowerLevel, 0, 1},
        {SaveEnums::PowerLevel, 3, 3},     {SaveEnums::CompanyLevel, -1, 1},
        {SaveEnums::CompanyLevel, 21, 21}, {SaveEnums::Coins, -5, -5},
        {SaveEnums::TimeInGame, 12, 12},   {SaveEnums::DamageRecord, 0, 0},
        {SaveEnums::DamageRecord, 77, 77},
    };
    for (const Case& c : cases) {
        store_.SetInt(Key(c.key), c.stored);
        PlayerSaves& saves = Start();
        const auto dictionary = saves.CurrentUserInfo.GetDictionary();
        // The assertion must stop a missing key before entry is dereferenced. The cases name only
        // whole-number parameters, since std::get throws when the variant holds another type.
        const auto entry = std::find_if(dictionary.begin(), dictionary.end(),
                                        [&](const auto& e) { return e.first == Key(c.key); });
        ASSERT_NE(entry, dictionary.end());
        EXPECT_EQ(std::get<std::int32_t>(entry->second), c.loaded) << Key(c.key) << " stored " << c.stored;
        // A level stored as 0 is 1 in memory, yet the store must still say 0: raising it is not a
        // change to be saved.
        EXPECT_EQ(Reopened()->GetInt(Key(c.key)), c.stored) << "loading must not write " << Key(c.key);
        EXPECT_EQ(saves.CurrentUserInfo.UserName.Get(), "Ann");
        EXPECT_FALSE(saves.IsMusicOn);
        EXPECT_TRUE(saves.IsSoundsOn);
        EXPECT_FALSE(saves.IsVibrationsOn);
    }
}

TEST_F(SavesTest, SetParameterSetsChangeParameterAddsAndBothCountOneChange) {
    enum class Op { Set, Change };
    struct Case {
        Op op;
        SaveEnums key;
        std::int32_t before;
        std::int32_t argument;
        std::int32_t after; // in memory and in the store
    };
    const std::vector<Case> cases = {
        {Op::Change, SaveEnums::Coins, 50, -50, 0},
        {Op::Change, SaveEnums::Coins, 10, -25, -15}, // no lower bound
        {Op::Set, SaveEnums::Coins, 50, 7, 7},
        {Op::Change, SaveEnums::CompanyLevel, 3, 1, 4},
        {Op::Set, SaveEnums::DamageRecord, 20, 95, 95},
        {Op::Change, SaveEnums::PowerLevel, 2, 1, 3},
        {Op::Change, SaveEnums::HealthLevel, 1, 1, 2},
        {Op::Change, SaveEnums::Coins, INT32_MAX, 1, INT32_MIN}, // wraps like the hardware
    };
    PlayerSaves& saves = Start();
    for (const Case& c : cases) {
        const std::string key = Key(c.key);
        SCOPED_TRACE(key + (c.op == Op::Set ? " set " : " changed by ") + std::to_string(c.argument));
        // Setting the starting value is itself a counted change, so count is read after it. Each
        // case therefore adds 2 to TimeInGame, and the check covers the second of them.
        saves.SetParameter(c.key, c.before);
        const std::int32_t count = saves.CurrentUserInfo.TimeInGame;
        if (c.op == Op::Set) {
            saves.SetParameter(c.key, c.argument);
        } else {
            saves.ChangeParameter(c.key, c.argument);
        }
        auto stored = Reopened();
        EXPECT_EQ(stored->GetInt(key), c.after);
        EXPECT_EQ(saves.CurrentUserInfo.TimeInGame, count + 1);
        EXPECT_EQ(stored->GetInt(Key(SaveEnums::TimeInGame)), count + 1);
    }
    EXPECT_EQ(saves.CurrentUserInfo.CompanyLevel, 4);
    EXPECT_EQ(saves.CurrentUserInfo.DamageRecord, 95);

    // Parameters no operation stores only count the change, whichever operation names them.
    for (SaveEnums other :
         {SaveEnums::TimeInGame, SaveEnums::UserName, SaveEnums::FirstEnter, SaveEnums::MusicOn}) {
        const std::int32_t count = saves.CurrentUserInfo.TimeInGame;
        // The 7 must land nowhere. Even naming TimeInGame does not set it to 7: it goes up by one
        // per call, so the two calls give count + 2.
        saves.SetParameter(other, 7);
        saves.ChangeParameter(other, 7);
        EXPECT_EQ(saves.CurrentUserInfo.TimeInGame, count + 2) << Key(other);
    }
    EXPECT_TRUE(Reopened()->GetFlag(Key(SaveEnums::MusicOn)));
    EXPECT_EQ(saves.CurrentUserInfo.UserName.Get(), "");
}

TEST_F(SavesTest, EachSwitchStoresItsFlagAndAnnouncesOnlyItsOwnEvent) {
    struct Case {
        const char* name;
        void (PlayerSaves::*switchIt)();
        bool PlayerSaves::*flag;
        SaveEnums key;
        Event<bool>* event;
    };
    const Case cases[] = {
        {"music", &PlayerSaves::SwitchMusicOnOff, &PlayerSaves::IsMusicOn, SaveEnums::MusicOn,
         &PlayerSaves::OnMusicEnableChanged},
        {"sounds", &PlayerSaves::SwitchSoundsOnOff, &PlayerSaves::IsSoundsOn, SaveEnums::SoundsOn,
         &PlayerSaves::OnSoundsEnableChanged},
        {"vibration", &PlayerSaves::SwitchVibrationOnOff, &PlayerSaves::IsVibrationsOn,
         SaveEnums::VibrationOn, &PlayerSaves::OnVibrationEnableChanged},
    };
    PlayerSaves& saves = Start();
    std::vector<std::pair<std::string, bool>> raised;
    // All three events are listened to at once and each entry carries its own name, so a switch
    // that raised another's event would leave an extra entry in the list.
    for (const Case& c : cases) {
        c.event->Add([&raised, &c](bool value) { raised.emplace_back(c.name, value); });
    }
    for (const Case& c : cases) {
        raised.clear();
        (saves.*c.switchIt)();
        EXPECT_FALSE(saves.*c.flag) << c.name;
        EXPECT_FALSE(Reopened()->GetFlag(Key(c.key))) << c.name;
        (saves.*c.switchIt)();
        EXPECT_TRUE(saves.*c.flag) << c.name;
        EXPECT_TRUE(Reopened()->GetFlag(Key(c.key))) << c.name;
        const std::vector<std::pair<std::string, bool>> expected = {{c.name, false}, {c.name, true}};
        EXPECT_EQ(raised, expected);
    }
    EXPECT_EQ(saves.CurrentUserInfo.TimeInGame, 0) << "a switch is no change of progress";
}

// What one frame changes is written at its end with one flush, every change of it; a frame that
// changes nothing writes nothing.
TEST_F(SavesTest, AFrameOfSeveralChangesIsSavedWithOneFlushAndAQuietFrameWritesNothing) {
    constexpr double kFrame = 1.0 / 60.0;
    PlayerSaves& saves = Start();
    // The first-run values are still waiting to be written, so this frame saves them and the flush
    // count is taken only afterwards.
    GetWorld().Tick(kFrame); // the first-run values
    std::uint64_t flushes = DurableFile::Flushes();
    GetWorld().Tick(kFrame);
    EXPECT_EQ(DurableFile::Flushes(), flushes) << "a quiet frame wrote";

    // Posted work runs inside the next tick, which puts all four changes into one frame.
    GetWorld().Post([&saves] {
        saves.ChangeParameter(SaveEnums::Coins, 50);
        saves.ChangeParameter(SaveEnums::HealthLevel, 1);
        saves.SetParameter(SaveEnums::DamageRecord, 9);
        saves.SwitchMusicOnOff();
    });
    GetWorld().Tick(kFrame);
    EXPECT_EQ(DurableFile::Flushes() - flushes, 1u);
    TamperStore stored;
    ASSERT_EQ(stored.Open(settings_), "");
    EXPECT_EQ(stored.GetInt(Key(SaveEnums::Coins)), 50);
    EXPECT_EQ(stored.GetInt(Key(SaveEnums::HealthLevel)), 2);
    EXPECT_EQ(stored.GetInt(Key(SaveEnums::DamageRecord)), 9);
    // The three parameter changes count 3; the music switch adds nothing.
    EXPECT_EQ(stored.GetInt(Key(SaveEnums::TimeInGame)), 3);
    EXPECT_FALSE(stored.GetFlag(Key(SaveEnums::MusicOn)));
}

// Raising the levels, fixing the frame rate and storing the first-enter flag all belong to
// loading. With loading off, the levels stay 0, the callback's 30 frames and switched-off sounds
// survive, and the store is left without the flag.
TEST_F(SavesTest, DoNotGetLocalSavesOnStartReadsAndWritesNothing) {
    PlayerSaves& saves = Start([](PlayerSaves& s) {
        s.DoNotGetLocalSavesOnStart = true;
        s.IsSoundsOn = false;
        s.GetWorld().SetTargetFrameRate(30);
    });
    EXPECT_EQ(GetWorld().TargetFrameRate(), 30);
    EXPECT_FALSE(saves.IsSoundsOn);
    EXPECT_TRUE(saves.IsMusicOn);
    const UserInfo::Dictionary created = {
        {"UserName", std::string("Player")},
        {"HealthLevel", 0},
        {"Coins", 0},
        {"PowerLevel", 0},
        {"CompanyLevel", 0},
        {"DamageRecord", 0},
        {"TimeInGame", 0},
    };
    EXPECT_EQ(saves.CurrentUserInfo.GetDictionary(), created);
    EXPECT_FALSE(Reopened()->GetFlag(Key(SaveEnums::FirstEnter)));
}

TEST_F(SavesTest, ClearPrefsDeletesTheStoreBeforeLoading) {
    store_.SetInt(Key(SaveEnums::Coins), 40);
    store_.SetFlag(Key(SaveEnums::FirstEnter), true);
    store_.SetFlag(Key(SaveEnums::MusicOn), false);

    // Deletion has to come before loading. The other way round, this start would find the
    // first-enter flag, 40 coins and music off; with the store emptied it is a first run, giving 0
    // coins and music on.
    PlayerSaves& saves = Start([](PlayerSaves& s) { s.ClearPrefs = true; });
    EXPECT_EQ(saves.CurrentUserInfo.Coins, 0);
    EXPECT_TRUE(saves.IsMusicOn) << "first-run values after the deletion";
    EXPECT_TRUE(Reopened()->GetFlag(Key(SaveEnums::FirstEnter)));

    // Without loading, the deletion leaves an empty store.
    store_.SetInt(Key(SaveEnums::Coins), 40);
    Start([](PlayerSaves& s) {
        s.ClearPrefs = true;
        s.DoNotGetLocalSavesOnStart = true;
    });
    auto stored = Reopened();
    EXPECT_EQ(stored->GetInt(Key(SaveEnums::Coins)), 0);
    EXPECT_FALSE(stored->GetFlag(Key(SaveEnums::FirstEnter)));
}

TEST_F(SavesTest, ACopyBroughtByASceneLoadLeavesTheFirstInPlaceButStillClearsAndLoads) {
    PlayerSaves& first = Start();
    first.ChangeParameter(SaveEnums::Coins, 10);
    PlayerSaves* copy = nullptr;
    // The copy's field is set while the scene is built, before its creation hook reads it. The
    // pointer is not used after the ticks, because the copy's object is gone by then.
    GetWorld().RegisterScene("Next", [&copy](World& w) {
        copy = w.CreateObject("PlayerSaves")->AddComponent<PlayerSaves>();
        copy->ClearPrefs = true;
    });
    GetWorld().RequestScene("Next");
    GetWorld().Tick(1.0 / 60.0);
    GetWorld().Tick(1.0 / 60.0);

    // Memory and store part here: the first instance keeps its 10 coins, while the copy's deletion
    // brings the stored ones to 0.
    EXPECT_EQ(PlayerSaves::Instance, &first);
    EXPECT_EQ(GetWorld().FindComponents<PlayerSaves>(), std::vector<PlayerSaves*>{&first});
    EXPECT_EQ(first.CurrentUserInfo.Coins, 10) << "memory stays the master copy";
    // The copy's own deletion and load ran before its object went.
    auto stored = Reopened();
    EXPECT_EQ(stored->GetInt(Key(SaveEnums::Coins)), 0);
    EXPECT_TRUE(stored->GetFlag(Key(SaveEnums::FirstEnter)));
    EXPECT_EQ(social_.ActivationCount(), 1) << "only the first instance starts the social network";
}

TEST_F(SavesTest, SocialNetworkAnswersOnALaterFrameAndReportsActivation) {
    Start();
    EXPECT_FALSE(social_.IsInitialized()) << "never inside the creation hook";
    EXPECT_EQ(social_.ActivationCount(), 0);
    GetWorld().Tick(1.0 / 60.0);
    EXPECT_TRUE(social_.IsInitialized());
    EXPECT_EQ(social_.ActivationCount(), 1);

    // A service initialised before is told at once.
    Start();
    // There is no tick before this check: the count rises from 1 to 2 within Start itself.
    EXPECT_EQ(social_.ActivationCount(), 2);
}

TEST_F(SavesTest, SwitchedOffSocialNetworkOnlyLogsTheFailedInitialisation) {
    servicetest::EnvironmentGuard off("RINGSIDE_SOCIAL_NETWORK", "off");
    // The environment is changed first, then the settings load and the service is configured from
    // them. Start must come last to meet the service already switched off.
    ASSERT_EQ(settings_.Load(folder_.Path()), "");
    ASSERT_EQ(social_.Configure(settings_), "");
    Start();
    GetWorld().Tick(1.0 / 60.0);
    EXPECT_FALSE(social_.IsInitialized());
    EXPECT_EQ(social_.ActivationCount(), 0);
    const bool logged = std::any_of(log_.Lines.begin(), log_.Lines.end(), [](const auto& line) {
        return line.second == "Failed to initialise the social network";
    });
    EXPECT_TRUE(logged);

    servicetest::EnvironmentGuard bad("RINGSIDE_SOCIAL_NETWORK", "maybe");
    ASSERT_EQ(settings_.Load(folder_.Path()), "");
    EXPECT_EQ(social_.Configure(settings_),
              "environment variable RINGSIDE_SOCIAL_NETWORK: expected \"on\" or \"off\"");
}

TEST(SavesInTheFight, AHealthLevelChangeResetsThePlayersBarToTheNewMaximum) {
    testing::FightWorld fight;
    GameController& gc = fight.Controller();
    PlayerSaves& saves = *PlayerSaves::Instance;
    ASSERT_EQ(gc.PlayerHP->MaxHP, 100);
    // 3 is far from each maximum used here, so a reset cannot be mistaken for an untouched bar.
    // Level 1 gives 100, level 2 gives 125 and level 4 gives 100 + 3 * 25 = 175.
    gc.PlayerHP->CurrentHP = 3;
    saves.ChangeParameter(SaveEnums::HealthLevel, 1);
    EXPECT_EQ(gc.PlayerHP->MaxHP, 125);
    EXPECT_EQ(gc.PlayerHP->CurrentHP, 125);
    saves.SetParameter(SaveEnums::HealthLevel, 4);
    EXPECT_EQ(gc.PlayerHP->CurrentHP, 175);
    // Other levels leave the bar alone.
    gc.PlayerHP->CurrentHP = 3;
    saves.ChangeParameter(SaveEnums::PowerLevel, 1);
    EXPECT_EQ(gc.PlayerHP->CurrentHP, 3);
    EXPECT_EQ(fight.Store().GetInt("HealthLevel"), 4);
    EXPECT_EQ(fight.Social().ActivationCount(), 1);
}

} // namespace
} // namespace ringside
