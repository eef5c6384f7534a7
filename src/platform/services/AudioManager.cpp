/*
 * Keeps the named sound groups and playlists and logs each play request for a known group, with
 * the master volume and game time of that moment. Callers reach a manager through a process-wide
 * pointer that starts at a built-in fallback.
 */
#include "platform/services/AudioManager.h"

#include <algorithm>

namespace ringside {
namespace {
AudioManager fallback;
AudioManager* current = &fallback;
} // namespace

AudioManager& AudioManager::Current() {
    return *current;
}
void AudioManager::Install(AudioManager* manager) {
    // Null goes back to the fallback, so Current can dereference without a check.
    current = manager ? manager : &fallback;
}

void AudioManager::AddGroup(std::string name, Clip firstClip) {
    groups_.push_back({std::move(name), std::move(firstClip)});
}

bool AudioManager::HasGroup(std::string_view name) const {
    return std::any_of(groups_.begin(), groups_.end(), [name](const Group& g) { return g.Name == name; });
}

bool AudioManager::HasPlaylist(std::string_view name) const {
    return std::find(playlists_.begin(), playlists_.end(), name) != playlists_.end();
}

AudioManager::Clip AudioManager::FirstClip(std::string_view group) const {
    for (const Group& g : groups_) {
        if (g.Name == group) {
            return g.First;
        }
    }
    return {};
}

void AudioManager::PlaySound(std::string_view group, double gameTime) {
    if (!HasGroup(group)) {
        return;
    }
    // Trimming in blocks avoids shifting the log on every play: at 4096 entries the oldest 2048
    // go, and the new one makes 2049.
    if (played_.size() >= 2 * kPlayedKept) {
        played_.erase(played_.begin(), played_.begin() + static_cast<std::ptrdiff_t>(kPlayedKept));
    }
    played_.push_back({std::string(group), soundsMaster_, gameTime});
}

} // namespace ringside
