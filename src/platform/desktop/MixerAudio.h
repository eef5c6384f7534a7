#pragma once

#include "platform/services/AudioManager.h"
#include "platform/services/SoundRecipes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Mix_Chunk;

namespace ringside {

// The desktop's audio manager: plays the synthesised sounds and music through SDL2_mixer. Sounds
// take any free channel at master x clip volume; the playlist loops on a reserved channel at
// master x playlist volume x clip volume. Every request is also recorded as the base does.
class MixerAudio : public AudioManager {
public:
    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // Opens the audio device (the silent dummy driver when there is none, with one warning line),
    // renders every recipe once and registers its groups and playlists. Returns what failed when no
    // audio could be opened at all; the manager then only records.
    std::string Open(const SoundRecipes& recipes);
    bool IsOpen() const { return open_; }

    void PlaySound(std::string_view group, double gameTime) override;
    void SetSoundsMasterVolume(float volume) override;
    void SetPlaylistsMasterVolume(float volume) override;

private:
    class Player : public PlaylistPlayer {
    public:
        explicit Player(MixerAudio& owner) : owner_(owner) {}
        void SetPlaylistVolume(float volume) override;
        void StartPlaylist(std::string_view name) override;

    private:
        MixerAudio& owner_;
    };
    struct Clip {
        std::string Name;
        float Volume = 1.0f;
        std::vector<std::int16_t> Samples; // interleaved stereo; the chunk points into it
        Mix_Chunk* Chunk = nullptr;
    };

    void ApplyMusicVolume();
    const Clip* Find(const std::vector<Clip>& clips, std::string_view name) const;

    Player music_{*this};
    std::vector<Clip> sounds_;
    std::vector<Clip> playlists_;
    const Clip* playing_ = nullptr; // the playlist on the music channel
    bool open_ = false;
    bool audioSubsystem_ = false;
};

} // namespace ringside
