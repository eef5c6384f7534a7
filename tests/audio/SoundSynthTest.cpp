#include "platform/services/SoundSynth.h"
#include "platform/engine/Random.h"
#include "platform/services/SoundRecipes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ringside {
namespace {

constexpr double kRate = SoundSynth::kSampleRate;

SoundRecipe OneLayer(SynthLayer layer, float length, bool loop = false) {
    return {"Test", 1.0f, length, loop, {std::move(layer)}};
}

SynthLayer Tone(float from, float to, float seconds) {
    SynthLayer l;
    l.FreqFrom = from;
    l.FreqTo = to;
    l.Attack = 0.0f;
    l.Hold = seconds;
    l.Decay = 0.0f;
    return l;
}

// Upward zero crossings per second over [from, to) seconds: the pitch of a plain tone.
double CrossingsPerSecond(const std::vector<std::int16_t>& pcm, double from, double to) {
    int n = 0;
    const auto a = static_cast<std::size_t>(from * kRate), b = static_cast<std::size_t>(to * kRate);
    for (std::size_t i = a + 1; i < b; ++i) {
        n += pcm[i - 1] < 0 && pcm[i] >= 0 ? 1 : 0;
    }
    return n / (to - from);
}

double Rms(const std::vector<std::int16_t>& pcm, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        sum += static_cast<double>(pcm[i]) * pcm[i];
    }
    return std::sqrt(sum / static_cast<double>(to - from)) / 32768.0;
}

// How much of the signal is high-frequency: RMS of the sample-to-sample change over RMS.
double Roughness(const std::vector<std::int16_t>& pcm) {
    std::vector<std::int16_t> delta(pcm.size());
    for (std::size_t i = 1; i < pcm.size(); ++i) {
        delta[i] = static_cast<std::int16_t>((pcm[i] - pcm[i - 1]) / 2);
    }
    return Rms(delta, 1, delta.size()) / Rms(pcm, 0, pcm.size());
}

TEST(SoundSynth, EveryShippedRecipeRendersTheSameSamplesWhateverTheGameRandomDoes) {
    SoundRecipes recipes;
    ASSERT_EQ(SoundRecipes::Load("audio/sounds.json", recipes), "");
    std::vector<SoundRecipe> all = recipes.Sounds;
    all.insert(all.end(), recipes.Playlists.begin(), recipes.Playlists.end());
    for (const SoundRecipe& r : all) {
        Random::SetSeed(1);
        const std::vector<std::int16_t> first = SoundSynth::Render(r);
        Random::SetSeed(99);
        Random::Range(0, 100); // a game that drew from its stream meanwhile
        const std::vector<std::int16_t> second = SoundSynth::Render(r);
        EXPECT_EQ(first, second) << r.Name;
        EXPECT_EQ(first.size(), static_cast<std::size_t>(std::lround(r.Length * kRate))) << r.Name;
        // Normalised with headroom: audible, and a blow over the cheers and the music does not clip.
        const int peak = std::abs(*std::max_element(first.begin(), first.end(),
                                                    [](int a, int b) { return std::abs(a) < std::abs(b); }));
        EXPECT_NEAR(peak / 32767.0, 0.5, 0.01) << r.Name;
    }
}

TEST(SoundSynth, PitchAndSweepFollowTheRecipe) {
    const std::vector<std::int16_t> a440 = SoundSynth::Render(OneLayer(Tone(440.0f, 440.0f, 1.0f), 1.0f));
    EXPECT_NEAR(CrossingsPerSecond(a440, 0.0, 1.0), 440.0, 2.0);

    // Exponential: an octave per half second from 1760 Hz down to 440 Hz.
    const std::vector<std::int16_t> sweep = SoundSynth::Render(OneLayer(Tone(1760.0f, 440.0f, 1.0f), 1.0f));
    EXPECT_NEAR(CrossingsPerSecond(sweep, 0.0, 0.1), 1760.0 * std::pow(0.25, 0.05), 25.0);
    EXPECT_NEAR(CrossingsPerSecond(sweep, 0.45, 0.55), 880.0, 15.0);
    EXPECT_NEAR(CrossingsPerSecond(sweep, 0.9, 1.0), 440.0 * std::pow(4.0, 0.05), 10.0);
}

TEST(SoundSynth, FiltersShapeNoise) {
    SynthLayer noise = Tone(440.0f, 440.0f, 0.5f);
    noise.Shape = SynthLayer::Wave::Noise;
    const double open = Roughness(SoundSynth::Render(OneLayer(noise, 0.5f)));
    noise.Filtering = SynthLayer::Filter::LowPass;
    noise.CutoffFrom = noise.CutoffTo = 300.0f;
    const double low = Roughness(SoundSynth::Render(OneLayer(noise, 0.5f)));
    noise.Filtering = SynthLayer::Filter::HighPass;
    noise.CutoffFrom = noise.CutoffTo = 8000.0f;
    const double high = Roughness(SoundSynth::Render(OneLayer(noise, 0.5f)));
    EXPECT_LT(low, open * 0.2);
    EXPECT_GT(high, open * 1.1);
}

TEST(SoundSynth, EnvelopeAndLoopTails) {
    // A hit: silent before its start, loud at the top of its envelope, silent after its decay.
    SynthLayer hit = Tone(200.0f, 200.0f, 0.0f);
    hit.Start = 0.1f;
    hit.Attack = 0.01f;
    hit.Decay = 0.1f;
    const std::vector<std::int16_t> once = SoundSynth::Render(OneLayer(hit, 0.3f));
    EXPECT_EQ(Rms(once, 0, static_cast<std::size_t>(0.1 * kRate)), 0.0);
    EXPECT_GT(Rms(once, static_cast<std::size_t>(0.11 * kRate), static_cast<std::size_t>(0.13 * kRate)), 0.2);
    EXPECT_EQ(Rms(once, static_cast<std::size_t>(0.211 * kRate), once.size()), 0.0);

    // A note that rings past the end of a loop comes back at its start, so the loop has no seam;
    // a plain sound is cut off instead.
    hit.Start = 0.25f;
    const std::vector<std::int16_t> loop = SoundSynth::Render(OneLayer(hit, 0.3f, true));
    const std::vector<std::int16_t> cut = SoundSynth::Render(OneLayer(hit, 0.3f, false));
    EXPECT_GT(Rms(loop, 0, static_cast<std::size_t>(0.03 * kRate)), 0.05);
    EXPECT_EQ(Rms(cut, 0, static_cast<std::size_t>(0.03 * kRate)), 0.0);
    EXPECT_EQ(cut.back(), 0) << "a cut tail fades out instead of clicking";
}

} // namespace
} // namespace ringside
