/*
 * Keeps one controller alive across scene loads and routes sounds and music to the audio manager.
 * A scene name, at creation or after a load, becomes a playlist name, and SwitchToMusic starts
 * CrossFade to bring that playlist in. PlaySoundWithFading uses the same coroutine to lower the
 * music under a sound. Both keep their fade in CurrentCrossFading and stop the previous one first,
 * since two fades would set the volume of one player against each other.
 */
#include "presentation/SoundController.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "saves/PlayerSaves.h"

namespace ringside {

SoundController* SoundController::Instance = nullptr;

void SoundController::OnCreate() {
    GetWorld().KeepAcrossLoads(&Object());
    // A second controller leaves here, before it can replace Instance or subscribe to the two
    // switches.
    if (Instance && Instance != this) {
        GetWorld().Destroy(&Object());
        return;
    }
    Instance = this;
    ApplySoundSettings();
    // The scene already active needs its music now, as SceneLoaded is only listened to from
    // OnStart on.
    SwitchToSceneMusicByName(GetWorld().ActiveSceneName());
    PlayerSaves::OnMusicEnableChanged.Add(this, &SoundController::MusicOn);
    PlayerSaves::OnSoundsEnableChanged.Add(this, &SoundController::SoundsOn);
}

void SoundController::OnStart() {
    GetWorld().SceneLoaded.Add([this](const std::string& scene) { OnFinishedLoading(scene); }, this);
}

void SoundController::OnDestroy() {
    PlayerSaves::OnMusicEnableChanged.Remove(this, &SoundController::MusicOn);
    PlayerSaves::OnSoundsEnableChanged.Remove(this, &SoundController::SoundsOn);
    if (Instance == this) {
        Instance = nullptr;
    }
}

void SoundController::PlaySound(SoundNames _sName) {
    AudioManager::Current().PlaySound(ToSoundName(_sName), GetWorld().Time());
}

void SoundController::SwitchToSceneMusicByName(const std::string& scene) {
    // A scene whose name does not parse leaves the current music playing.
    if (auto parsed = SceneNameFromName(scene)) {
        SwitchToSceneMusic(*parsed);
    }
}

void SoundController::OnFinishedLoading(const std::string& scene) { SwitchToSceneMusicByName(scene); }

void SoundController::SwitchToSceneMusic(SceneNames _sceneName) {
    switch (_sceneName) {
    case SceneNames::Game:
        SwitchToMusic("Battle");
        break;
    case SceneNames::FirstScene:
    case SceneNames::Menu:
        SwitchToMusic("Menu");
        break;
    }
}

void SoundController::SwitchToMusic(const std::string& _value) {
    // Asking for the playlist that is already playing does nothing, so it does not start over.
    if (!CurrentPlayListController || CurrentPlayListController->PlaylistName() == _value) {
        return;
    }
    StopSequence(CurrentCrossFading);
    const CrossFadingTypes type =
        _value == "BattleBoss" ? CrossFadingTypes::Smooth_Instant : CrossFadingTypes::Smooth_Smooth;
    // From full volume the old playlist fades in about ten steps of 0.05 s, roughly half a second.
    // Boss music then starts at full volume, while other playlists fade in.
    CurrentCrossFading = StartSequence(CrossFade(type, _value, 0.1f, 0.0f, 0.0f));
}

void SoundController::ApplySoundSettings() {
    if (!PlayerSaves::Instance) {
        return;
    }
    AudioManager& audio = AudioManager::Current();
    // The switches act on the master volumes, apart from the playlist volume that CrossFade moves.
    audio.SetPlaylistsMasterVolume(PlayerSaves::Instance->IsMusicOn ? 1.0f : 0.0f);
    audio.SetSoundsMasterVolume(PlayerSaves::Instance->IsSoundsOn ? 1.0f : 0.0f);
}

void SoundController::PlaySoundWithFading(SoundNames _value) {
    StopSequence(CurrentCrossFading);
    const AudioManager::Clip clip = AudioManager::Current().FirstClip(ToSoundName(_value));
    if (clip.Name.empty()) {
        return;
    }
    // The music drops to 0.15 at once, stays there for the length of the clip, then climbs 0.25,
    // 0.35 and so on to 1. The empty name keeps the same playlist.
    CurrentCrossFading = StartSequence(CrossFade(CrossFadingTypes::Instant_Smooth, "", 0.1f, clip.Length, 0.15f));
    PlaySound(_value);
}

Sequence SoundController::CrossFade(CrossFadingTypes _type, std::string _playlistname, float _step, float _pause,
                                    float _downtoValue) {
    co_await Seconds(0);
    PlaylistPlayer* player = CurrentPlayListController;
    if (!player) {
        co_return;
    }
    if (_type == CrossFadingTypes::Smooth_Smooth || _type == CrossFadingTypes::Smooth_Instant) {
        // 32-bit steps: from 1 by 0.1 the eleventh value lies just below 0, so about 0.1 is the last set.
        for (float v = player->PlaylistVolume(); v >= _downtoValue; v -= _step) {
            player->SetPlaylistVolume(v);
            co_await Seconds(0.05);
        }
        co_await Seconds(_pause);
    } else {
        player->SetPlaylistVolume(_downtoValue);
        co_await Seconds(_pause);
    }
    // The playlist changes between the two halves, after the volume has come down.
    if (!_playlistname.empty()) {
        player->StartPlaylist(_playlistname);
    }
    if (_type == CrossFadingTypes::Smooth_Instant || _type == CrossFadingTypes::Instant_Instant) {
        player->SetPlaylistVolume(1.0f);
        co_return;
    }
    for (float v = player->PlaylistVolume(); v < 1.0f; v += _step) {
        player->SetPlaylistVolume(v);
        co_await Seconds(0.05);
    }
    // The loop stops below 1, so the exact full volume is set here.
    player->SetPlaylistVolume(1.0f);
}

} // namespace ringside
