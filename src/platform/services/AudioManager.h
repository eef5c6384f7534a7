#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ringside {

// One playlist player for the whole process: the playlist it plays and its volume.
class PlaylistPlayer {
public:
    virtual ~PlaylistPlayer() = default;
    const std::string& PlaylistName() const { return playlist_; }
    float PlaylistVolume() const { return volume_; }
    virtual void SetPlaylistVolume(float volume) { volume_ = volume; }
    // Starts the named playlist, keeping the current playlist volume.
    virtual void StartPlaylist(std::string_view name) { playlist_ = std::string(name); }

private:
    std::string playlist_;
    float volume_ = 1.0f;
};

// Named sound groups and playlists with master volumes. Heard volume = master x playlist (or
// group) volume x clip volume. This base records what it was asked to play (the headless backend);
// the desktop backend plays the same requests through the sound card.
class AudioManager {
public:
    struct SoundPlay {
        std::string Group;
        float Volume = 1.0f; // the master volume of sounds at the time it started
        double Time = 0.0;   // scaled game seconds
    };
    struct Clip {
        std::string Name;
        float Length = 0.0f; // seconds
    };

    AudioManager() { played_.reserve(kPlayedRoom); }
    virtual ~AudioManager() = default;

    // Registers a group with its first clip (from the sound recipes of the assets).
    void AddGroup(std::string name, Clip firstClip);
    void AddPlaylist(std::string name) { playlists_.push_back(std::move(name)); }
    bool HasGroup(std::string_view name) const;
    bool HasPlaylist(std::string_view name) const;
    // The first clip of a group, or an empty clip (length 0, no name) when the group is missing.
    Clip FirstClip(std::string_view group) const;

    // Once, full volume, no delay, no variation override. A missing group plays nothing.
    virtual void PlaySound(std::string_view group, double gameTime);

    float SoundsMasterVolume() const { return soundsMaster_; }
    float PlaylistsMasterVolume() const { return playlistsMaster_; }
    virtual void SetSoundsMasterVolume(float volume) { soundsMaster_ = volume; }
    virtual void SetPlaylistsMasterVolume(float volume) { playlistsMaster_ = volume; }

    PlaylistPlayer& Playlists() { return *player_; }
    // The plays so far, oldest first: the last kPlayedKept at least (a run that lasts for days drops
    // the oldest).
    static constexpr std::size_t kPlayedKept = 2048;
    const std::vector<SoundPlay>& Played() const { return played_; }

    // The manager the game plays through; the app installs the backend's. Never null.
    static AudioManager& Current();
    static void Install(AudioManager* manager);

protected:
    PlaylistPlayer* player_ = &ownPlayer_;

private:
    struct Group {
        std::string Name;
        Clip First;
    };
    std::vector<Group> groups_;
    std::vector<std::string> playlists_;
    // Room for a few fights from the start; the record is trimmed to the last kPlayedKept once it holds
    // twice as many.
    static constexpr std::size_t kPlayedRoom = 512;
    std::vector<SoundPlay> played_;
    PlaylistPlayer ownPlayer_;
    float soundsMaster_ = 1.0f;
    float playlistsMaster_ = 1.0f;
};

} // namespace ringside
