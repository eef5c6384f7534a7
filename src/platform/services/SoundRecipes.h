#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ringside {

class AudioManager;

// One voice of a recipe: an oscillator or noise through an envelope and an optional filter.
struct SynthLayer {
    enum class Wave { Sine, Square, Triangle, Saw, Noise };
    enum class Filter { None, LowPass, HighPass, BandPass };
    struct Note {
        float Start = 0.0f;     // seconds from the layer's start
        float Length = 0.0f;    // seconds until the next note of its line
        float Frequency = 0.0f; // Hz; 0 for a hit at the layer's own pitch (noise ignores it)
    };

    Wave Shape = Wave::Sine;
    float Gain = 1.0f;
    float Start = 0.0f; // seconds into the clip
    // Pitch in Hz, swept exponentially from the first to the second over the layer (or each note).
    float FreqFrom = 440.0f;
    float FreqTo = 440.0f;
    // Envelope in seconds: linear rise, flat hold, then a quadratic fall to silence.
    float Attack = 0.005f;
    float Hold = 0.0f;
    float Decay = 0.1f;
    Filter Filtering = Filter::None;
    float CutoffFrom = 1000.0f; // Hz, swept exponentially like the pitch
    float CutoffTo = 1000.0f;
    float Resonance = 0.7f;    // the filter's Q
    float TremoloRate = 0.0f;  // Hz of the amplitude wobble; 0 for none
    float TremoloDepth = 0.0f; // 0..1
    // Copies of the layer with random detune (cents, either way) and start offsets (seconds, later):
    // a crowd instead of one voice.
    int Voices = 1;
    float Detune = 0.0f;
    float Scatter = 0.0f;
    // When present the layer plays these instead of one event, each with the whole envelope; each
    // note's pitch sweeps by FreqTo / FreqFrom (1 when no sweep is given).
    std::vector<Note> Notes;
};

// A clip made from layers; a sound group or a playlist has exactly one.
struct SoundRecipe {
    std::string Name;
    float Volume = 1.0f; // clip volume 0..1, applied when it plays
    float Length = 0.0f; // seconds
    bool Loop = false;   // playlists: tails wrap to the start so the loop has no seam
    std::vector<SynthLayer> Layers;
};

// The sound and music recipes of assets/audio/sounds.json.
class SoundRecipes {
public:
    std::vector<SoundRecipe> Sounds;
    std::vector<SoundRecipe> Playlists;

    // Path relative to the assets folder, or absolute. Empty string, or the error naming the
    // file, the key and what was expected.
    static std::string Load(const std::string& path, SoundRecipes& out);

    const SoundRecipe* FindSound(std::string_view name) const;
    const SoundRecipe* FindPlaylist(std::string_view name) const;
    // Makes every sound a group (its one clip named like it, with its rendered length) and every
    // playlist known; names already registered are left as they are.
    void Register(AudioManager& audio) const;
};

} // namespace ringside
