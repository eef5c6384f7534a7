#pragma once

#include "platform/services/SoundRecipes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ringside {

// Turns a recipe into samples. Deterministic: the noise and the voices' random detune come from a
// generator of its own seeded by the recipe's name, never from the game's random source.
class SoundSynth {
public:
    static constexpr int kSampleRate = 44100; // Hz

    static std::size_t SampleCount(const SoundRecipe& recipe);
    // Seconds of the rendered clip: SampleCount / kSampleRate.
    static float Length(const SoundRecipe& recipe);
    // Mono 16-bit PCM at kSampleRate, its peak at -6 dBFS (the clip volume is applied when it
    // plays). A looping recipe wraps its tails to the start so the loop has no seam.
    static std::vector<std::int16_t> Render(const SoundRecipe& recipe);
};

} // namespace ringside
