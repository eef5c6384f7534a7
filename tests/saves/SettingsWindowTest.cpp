#include "saves/SettingsWindow.h"
#include "core/GameController.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/services/AudioManager.h"
#include "saves/PlayerSaves.h"
#include "services/ServiceTestSupport.h"
#include "support/FightWorld.h"
#include "support/SeenAlpha.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ringside::testing {
namespace {

// Records the clicks; declared before the fight so that it outlives it.
class ClickRecorder {
public:
    ClickRecorder() {
        audio_.AddGroup("Click", {"Click", 0.1f});
        AudioManager::Install(&audio_);
    }
    ~ClickRecorder() { AudioManager::Install(nullptr); }
    ClickRecorder(const ClickRecorder&) = delete;
    ClickRecorder& operator=(const ClickRecorder&) = delete;

    // The sounds' master volume at each click: 0 is a click that nobody hears.
    std::vector<float> Volumes() const {
        std::vector<float> out;
        for (const AudioManager::SoundPlay& play : audio_.Played()) {
            if (play.Group == "Click") {
                out.push_back(play.Volume);
            }
        }
        return out;
    }

private:
    AudioManager audio_;
};

// The real fight scene before the first fight, with its settings window.
class SettingsScreen : public ::testing::Test {
protected:
    SettingsWindow& Window() {
        return *fight_->GetWorld().Find("SettingsWindow")->GetComponent<SettingsWindow>();
    }
    float Alpha() { return Window().WindowUIGroup->Alpha(); }
    bool CanvasOn() { return Window().WindowCanvas->IsEnabled(); }
    bool Shown(const std::string& name) { return fight_->GetWorld().Find(name)->IsShown(); }
    // A press and release on the object, delivered in this step's frame.
    void Press(const std::string& name) {
        fight_->TapObject(name);
        fight_->Step(1);
    }

    ClickRecorder clicks_;
    std::unique_ptr<FightWorld> fight_ = std::make_unique<FightWorld>();
};

TEST_F(SettingsScreen, OpensAndClosesWithHalfSecondFadesAndKeepsTouchesFromTheGameWhileOpen) {
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(CanvasOn());

    Press("SettingsButton");
    EXPECT_TRUE(CanvasOn());
    EXPECT_EQ(clicks_.Volumes().size(), 1u);
    fight_->Step(15);
    EXPECT_NEAR(Alpha(), 0.75f, 1e-4f); // out-quad, halfway
    fight_->Step(14);
    EXPECT_LT(Alpha(), 1.0f);
    fight_->Step(1);
    EXPECT_EQ(Alpha(), 1.0f);

    // The prompt under the window is out of reach.
    Press("TapToPlay");
    fight_->Step(1);
    EXPECT_EQ(fight_->Count("StartNewGame"), 0);

    Press("SettingsCloseButton");
    EXPECT_EQ(clicks_.Volumes().size(), 2u);
    fight_->Step(29);
    EXPECT_TRUE(CanvasOn());
    EXPECT_GT(Alpha(), 0.0f);
    fight_->Step(1);
    EXPECT_FALSE(CanvasOn());
    EXPECT_EQ(Alpha(), 0.0f);

    Press("TapToPlay");
    EXPECT_EQ(fight_->Count("StartNewGame"), 1);
}

// The tap-to-play prompt would show around the card: it gives way in the first half of the window's
// fade and the card comes in the second (the reverse on closing), so the two are never drawn at once.
TEST_F(SettingsScreen, TheTapToPlayPromptGivesWayToTheWindowAndComesBackAfterIt) {
    const SceneObject& prompt = *fight_->GetWorld().Find("TapToPlay");
    const SceneObject& card = *fight_->GetWorld().Find("SettingsCard");
    const SceneObject& shadow = *fight_->GetWorld().Find("SettingsCardShadow");
    EXPECT_EQ(SeenAlpha(prompt), 1.0f);
    EXPECT_EQ(SeenAlpha(card), 0.0f);
    const auto fade = [&](const char* button) {
        Press(button);
        for (int i = 0; i < 30; ++i) {
            EXPECT_LE(SeenAlpha(prompt) + SeenAlpha(card), 1.0f + 1e-5f) << button << " frame " << i;
            EXPECT_TRUE(SeenAlpha(prompt) == 0.0f || (SeenAlpha(card) == 0.0f && SeenAlpha(shadow) == 0.0f))
                << button << " frame " << i;
            fight_->Step(1);
        }
    };
    fade("SettingsButton");
    EXPECT_EQ(SeenAlpha(prompt), 0.0f);
    EXPECT_EQ(SeenAlpha(card), 1.0f);
    fade("SettingsCloseButton");
    EXPECT_EQ(SeenAlpha(prompt), 1.0f);
    EXPECT_EQ(SeenAlpha(card), 0.0f);
}

// A second press during a fade kills it and fades from where the window stands, over a full 0.5 s.
TEST_F(SettingsScreen, ASecondPressDuringAFadeStartsFromTheCurrentAlpha) {
    struct Case {
        const char* Name;
        bool OpenFirst;  // else the window is open and closes first
        bool OpenSecond; // the press 15 frames into the first fade
    };
    for (const Case c : {Case{"open, then close", true, false}, Case{"open twice", true, true},
                         Case{"close, then open", false, true}}) {
        SCOPED_TRACE(c.Name);
        fight_.reset();
        fight_ = std::make_unique<FightWorld>();
        const std::size_t clicksBefore = clicks_.Volumes().size();
        std::size_t calls = 0;
        auto call = [&](bool open) {
            ++calls;
            open ? Window().OpenWindow() : Window().CloseWindow();
        };
        if (!c.OpenFirst) {
            call(true);
            fight_->Step(30);
        }
        call(c.OpenFirst);
        fight_->Step(15);
        const float halfway = Alpha();
        EXPECT_NEAR(halfway, c.OpenFirst ? 0.75f : 0.25f, 1e-4f);

        call(c.OpenSecond);
        fight_->Step(1);
        // Continues from the halfway value, moving towards the new end.
        const float target = c.OpenSecond ? 1.0f : 0.0f;
        EXPECT_NEAR(Alpha(), halfway + (target - halfway) * (1.0f - 29.0f * 29.0f / 900.0f), 1e-4f);
        fight_->Step(28);
        EXPECT_NE(Alpha(), target);
        EXPECT_TRUE(CanvasOn()); // the killed close never disables it
        fight_->Step(1);
        EXPECT_EQ(Alpha(), target);
        EXPECT_EQ(CanvasOn(), c.OpenSecond);
        EXPECT_EQ(clicks_.Volumes().size() - clicksBefore, calls);
    }
}

// Each switch clicks before it flips, so turning sounds off is heard and turning them back on is
// not; it stores the flag through the save store and shows the new look.
TEST_F(SettingsScreen, TheWindowsSwitchesFlipTheStoredSettingsAndShowThem) {
    struct Case {
        const char* Name;
        SaveEnums Key;
        bool PlayerSaves::*Flag;
        const char* Other;               // the other switch, which must not move
        std::vector<float> ClickVolumes; // of the two presses on the switch
    };
    for (const Case& c :
         {Case{"Sounds", SaveEnums::SoundsOn, &PlayerSaves::IsSoundsOn, "Vibration", {1.0f, 0.0f}},
          Case{"Music", SaveEnums::MusicOn, &PlayerSaves::IsMusicOn, "Sounds", {1.0f, 1.0f}},
          Case{"Vibration", SaveEnums::VibrationOn, &PlayerSaves::IsVibrationsOn, "Music", {1.0f, 1.0f}}}) {
        SCOPED_TRACE(c.Name);
        fight_.reset();
        fight_ = std::make_unique<FightWorld>();
        const std::string name = c.Name;
        const std::string key(ToKey(c.Key));
        PlayerSaves& saves = *PlayerSaves::Instance;
        ASSERT_TRUE(Shown(name + "On"));
        ASSERT_FALSE(Shown(name + "Off"));
        Press("SettingsButton");
        fight_->Step(30);

        const std::size_t clicksBefore = clicks_.Volumes().size();
        Press(name + "Switch");
        EXPECT_FALSE(saves.*c.Flag);
        EXPECT_FALSE(fight_->Store().GetFlag(key));
        EXPECT_FALSE(Shown(name + "On"));
        EXPECT_TRUE(Shown(name + "Off"));
        EXPECT_TRUE(Shown(std::string(c.Other) + "On"));

        Press(name + "Switch");
        EXPECT_TRUE(saves.*c.Flag);
        EXPECT_TRUE(fight_->Store().GetFlag(key));
        EXPECT_TRUE(Shown(name + "On"));
        EXPECT_FALSE(Shown(name + "Off"));
        const std::vector<float> volumes = clicks_.Volumes();
        EXPECT_EQ(
            std::vector<float>(volumes.begin() + static_cast<std::ptrdiff_t>(clicksBefore), volumes.end()),
            c.ClickVolumes);
    }
}

// Music off silences the music alone, and the next start of the game comes up with it off.
TEST_F(SettingsScreen, MusicSwitchMutesOnlyTheMusicAndStaysOffAfterARestart) {
    servicetest::TempFolder data;
    fight_.reset();
    fight_ = std::make_unique<FightWorld>(1, data.Path());
    Press("SettingsButton");
    fight_->Step(30);
    Press("MusicSwitch");
    const AudioManager& audio = AudioManager::Current();
    EXPECT_EQ(audio.PlaylistsMasterVolume(), 0.0f);
    EXPECT_EQ(audio.SoundsMasterVolume(), 1.0f);
    Press("MusicSwitch");
    EXPECT_EQ(audio.PlaylistsMasterVolume(), 1.0f);
    Press("MusicSwitch");
    EXPECT_EQ(clicks_.Volumes(), (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f})); // the effects still play

    fight_.reset();
    fight_ = std::make_unique<FightWorld>(1, data.Path());
    EXPECT_FALSE(PlayerSaves::Instance->IsMusicOn);
    EXPECT_TRUE(Shown("MusicOff"));
    EXPECT_FALSE(Shown("MusicOn"));
    EXPECT_EQ(AudioManager::Current().PlaylistsMasterVolume(), 0.0f);
    EXPECT_EQ(AudioManager::Current().SoundsMasterVolume(), 1.0f);
}

} // namespace
} // namespace ringside::testing
