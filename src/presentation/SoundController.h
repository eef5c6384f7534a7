#pragma once

#include "core/GameEnums.h"
#include "platform/engine/Component.h"
#include "platform/engine/Sequence.h"
#include "platform/services/AudioManager.h"

#include <string>

namespace ringside {

// Plays the game's sound effects by name and the music of each scene, with fades between
// playlists; the player's switches become the audio manager's master volumes. Survives scene loads.
class SoundController : public Component {
public:
    enum class CrossFadingTypes { Smooth_Smooth = 0, Smooth_Instant = 1, Instant_Instant = 2, Instant_Smooth = 3 };

    static SoundController* Instance;

    PlaylistPlayer* CurrentPlayListController = nullptr;
    SequenceHandle CurrentCrossFading;

    void PlaySound(SoundNames _sName);
    void SwitchToSceneMusic(SceneNames _sceneName);
    void SwitchToMusic(const std::string& _value);
    void CallBossMusic() { SwitchToMusic("BattleBoss"); }
    void PlaySoundWithFading(SoundNames _value);
    void ApplySoundSettings();
    void SoundsOn(bool) { ApplySoundSettings(); }
    void MusicOn(bool) { ApplySoundSettings(); }
    void OnFinishedLoading(const std::string& scene);
    Sequence CrossFade(CrossFadingTypes _type, std::string _playlistname, float _step, float _pause,
                       float _downtoValue);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void SwitchToSceneMusicByName(const std::string& scene);
};

} // namespace ringside
