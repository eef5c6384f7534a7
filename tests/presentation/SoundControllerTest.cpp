/*
 * Checks how SoundController changes playlists, fades their volume and applies the sound and music
 * switches. The fixture starts the Menu playlist on a recording player before the scene loads, so
 * the controller finds music already playing. The tests then tick the world and read the course of
 * a fade from the recorded steps: the volume, the playlist at that moment and the world time.
 */
#include "presentation/SoundController.h"
#include "platform/engine/World.h"
#include "saves/PlayerSaves.h"

#include <gtest/gtest.h>

namespace ringside {
namespace {

// Records every playlist volume set, with the playlist playing at that moment.
class RecordingPlayer : public PlaylistPlayer {
public:
    struct Step {
        float Volume;
        std::string Playlist;
        double Time;
    };
    std::vector<Step> Steps;
    // May stay null; steps are then stamped with time 0.
    const World* Clock = nullptr;
    // The base call comes first so that the volume still takes effect and the player behaves as
    // usual.
    void SetPlaylistVolume(float volume) override {
        PlaylistPlayer::SetPlaylistVolume(volume);
        Steps.push_back({volume, PlaylistName(), Clock ? Clock->Time() : 0.0});
    }
};

class Sound : public ::testing::Test {
protected:
    void SetUp() override {
        player_.Clock = &world_;
        player_.StartPlaylist("Menu");
        world_.RegisterScene("Menu", [this](World& w) {
            w.CreateObject("saves")->AddComponent<PlayerSaves>();
            sound_ = w.CreateObject("sound")->AddComponent<SoundController>();
            sound_->CurrentPlayListController = &player_;
        });
        // The scene is empty, so the fade has to be run by the controller made in Menu, which must
        // live on through the change of scene.
        world_.RegisterScene("Game", [](World&) {});
        world_.LoadFirstScene("Menu");
        world_.Tick(1.0 / 60);
    }
    void Step(double seconds) {
        // Adding 0.5 rounds to the nearest frame; a plain cast would turn a product of 179.999
        // into 179 frames.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            world_.Tick(1.0 / 60);
        }
    }

    World world_;
    RecordingPlayer player_;
    SoundController* sound_ = nullptr;
};

TEST_F(Sound, SmoothFadeStepsDownInTenthsThenStartsTheNewPlaylistAndRisesBack) {
    world_.RequestScene("Game"); // the scene-loaded notification switches to the battle music
    Step(3.0);
    ASSERT_GE(player_.Steps.size(), 11u);
    // Gathers only the volumes set under the old playlist; the first step with another name ends
    // the way down.
    std::vector<float> down;
    for (const auto& s : player_.Steps) {
        if (s.Playlist != "Menu") {
            break;
        }
        down.push_back(s.Volume);
    }
    ASSERT_EQ(down.size(), 10u); // 1.0, 0.9, ... about 0.1: the eleventh lies just below 0
    for (std::size_t i = 0; i < down.size(); ++i) {
        EXPECT_NEAR(down[i], 1.0f - 0.1f * static_cast<float>(i), 1e-5f) << i;
    }
    EXPECT_EQ(player_.PlaylistName(), "Battle");
    // Compared exactly: the rise has to end on 1 itself and not on a sum of tenths that only comes
    // near it.
    EXPECT_EQ(player_.Steps.back().Volume, 1.0f);
    // Each step of the fade is 0.05 s apart.
    EXPECT_NEAR(player_.Steps[1].Time - player_.Steps[0].Time, 0.05, 1.0 / 60 + 1e-9);
}

TEST_F(Sound, SamePlaylistIsLeftAloneAndBossMusicComesInAtOnce) {
    sound_->SwitchToMusic("Menu");
    Step(1.0);
    // Asking for the playlist that is already playing must not set the volume at all, not even to
    // the value it has.
    EXPECT_TRUE(player_.Steps.empty());
    sound_->CallBossMusic();
    Step(1.0);
    EXPECT_EQ(player_.PlaylistName(), "BattleBoss");
    // The first volume set under the new playlist is the full one.
    for (const auto& s : player_.Steps) {
        if (s.Playlist == "BattleBoss") {
            EXPECT_EQ(s.Volume, 1.0f);
            break;
        }
    }
}

TEST_F(Sound, SwitchesAreMasterVolumesAndSoundsStillStart) {
    AudioManager audio;
    AudioManager::Install(&audio);
    audio.AddGroup("FistHit", {"fist", 0.2f});
    PlayerSaves::Instance->IsSoundsOn = false;
    PlayerSaves::Instance->IsMusicOn = false;
    sound_->ApplySoundSettings();
    EXPECT_EQ(audio.SoundsMasterVolume(), 0.0f);
    EXPECT_EQ(audio.PlaylistsMasterVolume(), 0.0f);
    sound_->PlaySound(SoundNames::FistHit);
    sound_->PlaySound(SoundNames::Fanfar); // no such group: nothing plays
    ASSERT_EQ(audio.Played().size(), 1u);
    EXPECT_EQ(audio.Played()[0].Group, "FistHit");
    // The group's own volume is 0.2, but the master volume of 0 brings the logged volume to 0. The
    // sound is still started and logged.
    EXPECT_EQ(audio.Played()[0].Volume, 0.0f);
    PlayerSaves::Instance->IsSoundsOn = true;
    // Raising the event is enough for the new setting to take effect, without another call of
    // ApplySoundSettings.
    PlayerSaves::OnSoundsEnableChanged.Raise(true);
    EXPECT_EQ(audio.SoundsMasterVolume(), 1.0f);
    // The manager is a local object, so the installed pointer has to be cleared before it goes out
    // of scope.
    AudioManager::Install(nullptr);
}

} // namespace
} // namespace ringside
