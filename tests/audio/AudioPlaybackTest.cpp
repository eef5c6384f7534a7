/*
 * Follows sounds from the request to the output at three depths: the record of plays kept by the
 * headless manager, the channels and volumes of the SDL mixer, and the raw samples that the
 * windowed program writes through SDL's disk driver. The first two depths run in this process and
 * share the manager returned by AudioManager::Current, so plays made earlier have to be set aside
 * and an installed mixer has to go away again. The last runs the program as a child process and
 * skips where no window or audio can be opened.
 */
#include "app/AutoplayBot.h"
#include "platform/services/AudioManager.h"
#include "platform/services/SoundRecipes.h"
#include "platform/services/SoundSynth.h"
#include "support/FightWorld.h"
#include "support/GameRun.h"
#ifdef RINGSIDE_HAS_DESKTOP
#include "platform/desktop/MixerAudio.h"
#if __has_include(<SDL_mixer.h>)
#include <SDL_mixer.h>
// Set only in a desktop build that can also find the SDL_mixer header, because the mixer test
// calls that library directly.
#define RINGSIDE_TEST_MIXER 1
#endif
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace ringside {
namespace {

// A failed load is noted with EXPECT, as ASSERT cannot be used in a function that returns a value.
// The caller then goes on with whatever was loaded.
SoundRecipes Shipped() {
    SoundRecipes recipes;
    EXPECT_EQ(SoundRecipes::Load("audio/sounds.json", recipes), "");
    return recipes;
}

// The first time a group was played at or after `from`, or -1.
double FirstPlay(const std::vector<AudioManager::SoundPlay>& played, std::size_t from,
                 const std::string& group) {
    for (std::size_t i = from; i < played.size(); ++i) {
        if (played[i].Group == group) {
            return played[i].Time;
        }
    }
    return -1.0;
}

// A run that lasts for days plays without end: the record keeps the newest plays, in order.
TEST(AudioPlayback, TheRecordOfPlaysKeepsTheLatestOnesOnly) {
    AudioManager audio;
    audio.AddGroup("FistHit", {"hit", 0.2f});
    constexpr std::size_t kMany = 5 * AudioManager::kPlayedKept;
    for (std::size_t i = 0; i < kMany; ++i) {
        audio.PlaySound("FistHit", static_cast<double>(i));
    }
    const auto& played = audio.Played();
    ASSERT_GE(played.size(), AudioManager::kPlayedKept);
    // The record may grow to twice the kept number before old plays are dropped. Each play's time
    // is its index, so the times must run without a gap up to kMany - 1: with 2K entries left of
    // 5K, the first is 3K.
    EXPECT_LE(played.size(), 2 * AudioManager::kPlayedKept);
    for (std::size_t i = 0; i < played.size(); ++i) {
        EXPECT_EQ(played[i].Time, static_cast<double>(kMany - played.size() + i));
    }
}

TEST(AudioPlayback, AHeadlessFightRecordsItsBlowsAndTheVictoryCheers) {
    AudioManager& audio = AudioManager::Current(); // the headless manager, as the app registers it
    Shipped().Register(audio);
    // The manager is shared, so the search starts behind the plays recorded earlier. As an index,
    // this holds only while no old plays are dropped from the front.
    const std::size_t before = audio.Played().size();
    testing::FightWorld fight(1);
    AutoplayBot bot(*BotSkill::Parse("perfect"), 1);
    World& world = fight.GetWorld();
    // The limit of 90 game seconds ends a fight that is never won, which the assertion on Victory
    // then reports instead of the test hanging.
    while (world.Time() < 90.0 && fight.Controller().CurrentGameState != GameState::Victory) {
        bot.BeforeFrame(world);
        fight.Step();
    }
    // The extra steps let sounds that follow the change to Victory enter the record as well.
    fight.Step(120);
    ASSERT_EQ(fight.Controller().CurrentGameState, GameState::Victory);
    const auto& played = audio.Played();
    for (const char* group :
         {"MaleAttack", "FistHit", "MaleGetDamage", "HahaCheers", "Swoosh", "WinCheers"}) {
        EXPECT_GE(FirstPlay(played, before, group), 0.0) << group << " was never played";
    }
    // A group that was never played has the time -1 and would pass as the earlier one, so the
    // order means something only together with the loop above.
    EXPECT_LT(FirstPlay(played, before, "MaleAttack"), FirstPlay(played, before, "FistHit"))
        << "the swing is heard before the blow lands";
    EXPECT_LT(FirstPlay(played, before, "FistHit"), FirstPlay(played, before, "WinCheers"));
    EXPECT_EQ(audio.Playlists().PlaylistName(), "Battle");
}

#ifdef RINGSIDE_TEST_MIXER
int ChannelVolume(int channel) {
    // A volume of -1 makes SDL_mixer return the current value without changing it.
    return Mix_Volume(channel, -1);
}

int Scaled(float volume) {
    // SDL_mixer counts volume from 0 to 128, so 0.25 becomes 32.
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

TEST(AudioPlayback, MixerPlaysAtTheHeardVolumesAndLoopsTheCurrentPlaylist) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1); // no device: the dummy driver, with a warning
    const SoundRecipes recipes = Shipped();
    ::testing::internal::CaptureStderr();
    {
        // The inner scope destroys the mixer before the last check, which needs its destructor to
        // have run.
        MixerAudio mixer;
        ASSERT_EQ(mixer.Open(recipes), "");
        const std::string warning = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << warning;
        EXPECT_NE(warning.find("warning: no audio device"), std::string::npos) << warning;
        ASSERT_TRUE(mixer.IsOpen());
        EXPECT_EQ(mixer.FirstClip("Fanfar").Length, SoundSynth::Length(*recipes.FindSound("Fanfar")));
        AudioManager::Install(&mixer);

        PlaylistPlayer& player = mixer.Playlists();
        const float battle = recipes.FindPlaylist("Battle")->Volume;
        mixer.SetPlaylistsMasterVolume(0.5f);
        player.SetPlaylistVolume(0.8f);
        player.StartPlaylist("Battle");
        EXPECT_EQ(player.PlaylistVolume(), 0.8f) << "starting a playlist keeps its volume";
        EXPECT_TRUE(Mix_Playing(0));
        // Music plays on channel 0, and its volume is the product of the playlists' master, the
        // player's volume and the recipe's own volume, rounded once at the end.
        EXPECT_EQ(ChannelVolume(0), Scaled(0.5f * 0.8f * battle));
        player.SetPlaylistVolume(0.3f); // a fade step
        EXPECT_EQ(ChannelVolume(0), Scaled(0.5f * 0.3f * battle));

        mixer.SetSoundsMasterVolume(0.25f);
        EXPECT_EQ(ChannelVolume(0), Scaled(0.5f * 0.3f * battle)) << "the sounds' master leaves the music";
        mixer.PlaySound("FistHit", 1.0);
        mixer.PlaySound("NoSuchGroup", 1.0);
        EXPECT_EQ(Mix_Playing(-1), 2) << "the music and one blow";
        int blow = -1;
        // Passing -1 only asks for the number of channels. The search starts at 1 because channel
        // 0 holds the music.
        for (int c = 1; c < Mix_AllocateChannels(-1); ++c) {
            blow = Mix_Playing(c) ? c : blow;
        }
        ASSERT_GT(blow, 0);
        // For a blow the sounds' master sits on the channel and the recipe's volume on the chunk,
        // and SDL_mixer multiplies the two. Each is rounded separately, so the expected value is a
        // product of two rounded numbers.
        EXPECT_EQ(ChannelVolume(blow) * Mix_VolumeChunk(Mix_GetChunk(blow), -1),
                  Scaled(0.25f) * Scaled(recipes.FindSound("FistHit")->Volume));
        ASSERT_EQ(mixer.Played().size(), 1u);
        EXPECT_EQ(mixer.Played()[0].Group, "FistHit");

        const float boss = recipes.FindPlaylist("BattleBoss")->Volume;
        player.SetPlaylistVolume(1.0f);
        player.StartPlaylist("BattleBoss");
        EXPECT_TRUE(Mix_Playing(0));
        EXPECT_EQ(ChannelVolume(0), Scaled(0.5f * boss));
        // An unknown playlist stops the music, whereas the unknown sound group above changed
        // nothing and left no record.
        player.StartPlaylist("NoSuchPlaylist");
        EXPECT_FALSE(Mix_Playing(0));
    }
    EXPECT_FALSE(dynamic_cast<MixerAudio*>(&AudioManager::Current())) << "a destroyed mixer is uninstalled";
    ::unsetenv("SDL_AUDIODRIVER");
}
#endif

// The windowed program on the disk audio driver: what would reach the sound card lands in a file.
TEST(AudioPlayback, TheWindowsSoundCardHearsMusicThenTheBlows) {
#ifndef RINGSIDE_HAS_DESKTOP
    GTEST_SKIP() << "this build has no window";
#else
    namespace fs = std::filesystem;
    const std::string folder = testing::TempFolder("audio-capture");
    const std::string capture = folder + "/out.raw";
    const std::string suppressions =
        (fs::path(__FILE__).parent_path().parent_path() / "desktop/lsan.supp").string();
    // 11 s: the first fight's first blows land at about 9 s.
    const std::string command =
        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + capture +
        " LSAN_OPTIONS=suppressions=" + suppressions + " " + RINGSIDE_BINARY +
        " --autoplay perfect --seconds 11 --data-dir " + folder + "/data";
    std::string output;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[512];
    // The output is read to its end before pclose, so the child cannot block on a full pipe.
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        output += buffer;
    }
    const int status = ::pclose(pipe);
    // These messages are looked for before the status is asserted, so that a machine without the
    // devices skips the test and does not fail it.
    if (output.find("cannot open the window") != std::string::npos ||
        output.find("no audio device") != std::string::npos ||
        output.find("cannot open audio") != std::string::npos) {
        fs::remove_all(folder);
        GTEST_SKIP() << "no window or no disk audio here: " << output;
    }
    ASSERT_EQ(status, 0) << output;
    std::ifstream in(capture, std::ios::binary);
    // Each sample takes two bytes. Without a capture file the vector stays empty and the length
    // check fails, where file_size would have thrown.
    std::vector<std::int16_t> samples(fs::exists(capture) ? fs::file_size(capture) / 2 : 0);
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    fs::remove_all(folder);
    ASSERT_GT(samples.size(), 44100u * 2 * 8) << "at least 8 s of 44.1 kHz stereo";

    // Loudest 20 ms window and quietest nonsilent second: effects peak at half scale times their clip
    // volume, music at most at half scale times its much smaller one.
    // The clock of the capture starts with the window, the music with the first synthesised clip: on a
    // loaded machine the sanitised build takes seconds to synthesise, so "from the start" means from the
    // first sound the card hears.
    constexpr std::size_t kWindow = 882 * 2;
    std::size_t firstSound = 0;
    while (firstSound < samples.size() && samples[firstSound] == 0) {
        ++firstSound;
    }
    // Rounding down to a whole window also keeps the start on a left and right pair. In a fully
    // silent capture no window remains, both measures stay 0 and the expectations fail.
    firstSound -= firstSound % kWindow;
    double loudest = 0.0;
    double musicRms = 0.0;
    for (std::size_t at = firstSound; at + kWindow <= samples.size(); at += kWindow) {
        int peak = 0;
        double sum = 0.0;
        for (std::size_t i = at; i < at + kWindow; ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
            sum += static_cast<double>(samples[i]) * samples[i];
        }
        loudest = std::max(loudest, peak / 32768.0);
        // Only the first 6 s after the first sound count as music, well before the blows at about
        // 9 s could raise the value.
        if (at < firstSound + 44100u * 2 * 6) {
            musicRms = std::max(musicRms, std::sqrt(sum / kWindow) / 32768.0);
        }
    }
    EXPECT_GT(musicRms, 0.01) << "the menu and battle music play from the start";
    EXPECT_GT(loudest, 0.3) << "a blow rises above any music";
#endif
}

} // namespace
} // namespace ringside
