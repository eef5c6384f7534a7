#include "saves/SavesFixture.h"
#include "saves/SoundsSwitchButton.h"
#include "saves/VibrationSwitchButton.h"

#include <array>
#include <string>

namespace ringside::savestest {
namespace {

// A first scene with the save store, two sounds switches and a vibration switch.
class Switches : public SavesTest {
protected:
    void Build() {
        world_.reset();
        world_ = std::make_unique<World>();
        world_->RegisterScene("FirstScene", [this](World& w) {
            w.CreateObject("PlayerSaves")->AddComponent<PlayerSaves>();
            sounds_[0] = Make<SoundsSwitchButton>(w, "SoundsA");
            sounds_[1] = Make<SoundsSwitchButton>(w, "SoundsB");
            vibration_ = Make<VibrationSwitchButton>(w, "Vibration");
        });
        world_->LoadFirstScene("FirstScene");
    }

    template <typename T> T* Make(World& w, const std::string& name) {
        SceneObject* o = w.CreateObject(name);
        auto* button = o->AddComponent<T>();
        button->ObjectEnable = w.CreateObject(name + "On", o);
        button->ObjectDisable = w.CreateObject(name + "Off", o);
        return button;
    }

    // The look shown, checking that exactly one of the two is.
    static bool ShowsOn(const BasicSwitchButton* button) {
        EXPECT_NE(button->ObjectEnable->IsShown(), button->ObjectDisable->IsShown());
        return button->ObjectEnable->IsShown();
    }

    std::array<SoundsSwitchButton*, 2> sounds_{};
    VibrationSwitchButton* vibration_ = nullptr;
};

TEST_F(Switches, EverySwitchFollowsItsOwnSettingWhoeverFlipsIt) {
    Build();
    sounds_[0]->SwitchSounds();
    EXPECT_FALSE(ShowsOn(sounds_[0]));
    EXPECT_FALSE(ShowsOn(sounds_[1]));
    EXPECT_TRUE(ShowsOn(vibration_));

    // Another control of the interface flips the store directly.
    PlayerSaves::Instance->SwitchSoundsOnOff();
    EXPECT_TRUE(ShowsOn(sounds_[0]));
    EXPECT_TRUE(ShowsOn(sounds_[1]));

    vibration_->SwitchVibration();
    EXPECT_FALSE(ShowsOn(vibration_));
    EXPECT_TRUE(ShowsOn(sounds_[0]));
    EXPECT_FALSE(PlayerSaves::Instance->IsVibrationsOn);

    // A destroyed switch is never called again; the other one still turns.
    GetWorld().Destroy(&sounds_[1]->Object());
    GetWorld().Tick(1.0 / 60.0);
    sounds_[0]->SwitchSounds();
    EXPECT_FALSE(ShowsOn(sounds_[0]));
    EXPECT_FALSE(PlayerSaves::Instance->IsSoundsOn);
}

TEST_F(Switches, ASwitchCreatedWhileItsSettingIsOffShowsTheOffLookFromTheStart) {
    Build();
    PlayerSaves::Instance->SwitchSoundsOnOff();
    PlayerSaves::Instance->SwitchVibrationOnOff();
    Build(); // a new start on the same store
    EXPECT_FALSE(ShowsOn(sounds_[0]));
    EXPECT_FALSE(ShowsOn(sounds_[1]));
    EXPECT_FALSE(ShowsOn(vibration_));
}

} // namespace
} // namespace ringside::savestest
