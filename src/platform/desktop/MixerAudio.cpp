#include "platform/desktop/MixerAudio.h"

#include "platform/services/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>
#ifdef RINGSIDE_HAS_MIXER
#include <SDL.h>
#include <SDL_mixer.h>
#endif

namespace ringside {
namespace {
#ifdef RINGSIDE_HAS_MIXER
constexpr int kMusicChannel = 0; // reserved: Mix_PlayChannel(-1, ...) never takes it
constexpr int kChannels = 24;    // the music and enough sounds for a crowd over a flurry of blows
constexpr int kBufferFrames = 1024;

int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// No sound server and no sound card: trying the real drivers would only make the sound library
// print its own errors, so the dummy driver is taken at once.
bool NothingToPlayOn() {
#if defined(__EMSCRIPTEN__)
    return false; // the page's Web Audio
#endif
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) {
        return false;
    }
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        const std::string folder(runtime);
        for (const char* socket : {"/pulse/native", "/pipewire-0"}) {
            if (::access((folder + socket).c_str(), F_OK) == 0) {
                return false;
            }
        }
    }
    std::ifstream cards("/proc/asound/cards");
    std::string first;
    return !std::getline(cards, first) || first.find("no soundcards") != std::string::npos;
}

bool OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    // Exactly the synthesiser's format, so the chunks need no conversion; SDL adapts to the hardware.
    if (Mix_OpenAudioDevice(SoundSynth::kSampleRate, AUDIO_S16SYS, 2, kBufferFrames, nullptr, 0) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}
#endif
} // namespace

MixerAudio::MixerAudio() {
    player_ = &music_;
}

MixerAudio::~MixerAudio() {
    if (&AudioManager::Current() == this) {
        AudioManager::Install(nullptr);
    }
#ifdef RINGSIDE_HAS_MIXER
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
    }
    for (std::vector<Clip>* clips : {&sounds_, &playlists_}) {
        for (Clip& c : *clips) {
            Mix_FreeChunk(c.Chunk); // frees the chunk only: its samples are ours
        }
    }
    if (audioSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
#endif
}

std::string MixerAudio::Open(const SoundRecipes& recipes) {
    recipes.Register(*this);
#ifdef RINGSIDE_HAS_MIXER
    const bool nothingToPlayOn = NothingToPlayOn();
    if (nothingToPlayOn || !OpenDevice()) {
        const std::string reason = nothingToPlayOn ? "no sound card or sound server" : SDL_GetError();
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!OpenDevice()) {
            return "cannot open audio: " + reason + "; nor the dummy driver: " + SDL_GetError();
        }
        std::fprintf(stderr, "ringside: warning: no audio device (%s); sounds play silently\n",
                     reason.c_str());
    }
    open_ = audioSubsystem_ = true;
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(1);
    auto build = [](const SoundRecipe& r, std::vector<Clip>& out) {
        Clip c{r.Name, r.Volume, {}, nullptr};
        const std::vector<std::int16_t> mono = SoundSynth::Render(r);
        c.Samples.resize(mono.size() * 2);
        for (std::size_t i = 0; i < mono.size(); ++i) {
            c.Samples[2 * i] = c.Samples[2 * i + 1] = mono[i];
        }
        out.push_back(std::move(c));
    };
    for (const SoundRecipe& r : recipes.Sounds) {
        build(r, sounds_);
    }
    for (const SoundRecipe& r : recipes.Playlists) {
        build(r, playlists_);
    }
    // Chunks only once the vectors stop growing: each points into its clip's samples.
    for (std::vector<Clip>* clips : {&sounds_, &playlists_}) {
        for (Clip& c : *clips) {
            c.Chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.Samples.data()),
                                        static_cast<Uint32>(c.Samples.size() * sizeof(std::int16_t)));
        }
    }
    // Sound channels carry the master volume and each sound chunk its clip volume; the music
    // channel carries the whole product.
    for (Clip& c : sounds_) {
        if (c.Chunk) {
            Mix_VolumeChunk(c.Chunk, MixerVolume(c.Volume));
        }
    }
    SetSoundsMasterVolume(SoundsMasterVolume());
    return {};
#else
    return "this build has no SDL2_mixer: sounds are only recorded";
#endif
}

const MixerAudio::Clip* MixerAudio::Find(const std::vector<Clip>& clips, std::string_view name) const {
    auto it = std::find_if(clips.begin(), clips.end(), [name](const Clip& c) { return c.Name == name; });
    return it == clips.end() || !it->Chunk ? nullptr : &*it;
}

void MixerAudio::PlaySound(std::string_view group, double gameTime) {
    AudioManager::PlaySound(group, gameTime);
#ifdef RINGSIDE_HAS_MIXER
    if (const Clip* c = open_ ? Find(sounds_, group) : nullptr) {
        Mix_PlayChannel(-1, c->Chunk, 0); // all channels busy: this one is dropped
    }
#endif
}

void MixerAudio::SetSoundsMasterVolume(float volume) {
    AudioManager::SetSoundsMasterVolume(volume);
#ifdef RINGSIDE_HAS_MIXER
    if (open_) {
        Mix_Volume(-1, MixerVolume(volume));
        ApplyMusicVolume(); // -1 set the music channel too
    }
#endif
}

void MixerAudio::SetPlaylistsMasterVolume(float volume) {
    AudioManager::SetPlaylistsMasterVolume(volume);
    ApplyMusicVolume();
}

void MixerAudio::ApplyMusicVolume() {
#ifdef RINGSIDE_HAS_MIXER
    if (open_) {
        const float clip = playing_ ? playing_->Volume : 1.0f;
        Mix_Volume(kMusicChannel, MixerVolume(PlaylistsMasterVolume() * music_.PlaylistVolume() * clip));
    }
#endif
}

void MixerAudio::Player::SetPlaylistVolume(float volume) {
    PlaylistPlayer::SetPlaylistVolume(volume);
    owner_.ApplyMusicVolume();
}

void MixerAudio::Player::StartPlaylist(std::string_view name) {
    PlaylistPlayer::StartPlaylist(name);
#ifdef RINGSIDE_HAS_MIXER
    if (!owner_.open_) {
        return;
    }
    owner_.playing_ = owner_.Find(owner_.playlists_, name);
    owner_.ApplyMusicVolume(); // before it starts, so the new loop never begins at the old level
    if (owner_.playing_) {
        Mix_PlayChannel(kMusicChannel, owner_.playing_->Chunk, -1);
    } else {
        Mix_HaltChannel(kMusicChannel);
    }
#endif
}

} // namespace ringside
