/*
 * Builds a clip by adding events into one float buffer and then scaling the sum to 16-bit samples.
 * Render expands each layer into notes and each note into voices, and RenderEvent runs one such
 * event through oscillator, filter, envelope and tremolo. A single generator, seeded from the
 * recipe's name, is shared by the whole render, so the order and number of draws are part of the
 * sound: adding or moving a draw changes what follows it.
 */
#include "platform/services/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ringside {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr float kPeak = 0.5f; // -6 dBFS: headroom for a blow over the cheers and the music
constexpr double kEndFade = 0.003; // seconds: a cut tail ends without a click
constexpr int kFilterUpdate = 16;  // samples between filter coefficient updates of a sweep

// splitmix64: small, fast and the same on every platform.
class SynthRandom {
public:
    explicit SynthRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [-1, 1).
    double Signed() { return static_cast<double>(Next() >> 11) * (2.0 / 9007199254740992.0) - 1.0; }
    double Unit() { return (Signed() + 1.0) * 0.5; }

private:
    std::uint64_t state_;
};

std::uint64_t Hash(std::string_view text) {
    std::uint64_t h = 1469598103934665603ull; // FNV-1a
    for (char c : text) {
        // Going through unsigned char keeps the seed equal on platforms where char is signed and
        // where it is not.
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return h;
}

// Zavalishin's state-variable filter: stable at any cutoff, so sweeps cannot blow up.
class Filter {
public:
    Filter(SynthLayer::Filter type, float q) : type_(type), k_(1.0 / q) {}
    void SetCutoff(double hz) {
        // The tangent runs to infinity at half the sample rate, so the cutoff is held at 0.45 *
        // 44100 = 19845 Hz.
        const double g = std::tan(std::numbers::pi * std::min(hz, 0.45 * SoundSynth::kSampleRate) /
                                  SoundSynth::kSampleRate);
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    double Process(double in) {
        const double v3 = in - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        // The two integrator states carry over to the next sample, so samples must pass in order
        // and each event needs a filter of its own.
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        switch (type_) {
        case SynthLayer::Filter::LowPass:
            return v2;
        case SynthLayer::Filter::HighPass:
            return in - k_ * v1 - v2;
        case SynthLayer::Filter::BandPass:
            return v1 * k_; // unity gain at the centre
        case SynthLayer::Filter::None:
            break;
        }
        return in;
    }

private:
    SynthLayer::Filter type_;
    double k_;
    double a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
    double ic1_ = 0.0, ic2_ = 0.0;
};

// Expects phase in [0, 1). The triangle starts at 1, reaches -1 at phase 0.5 and climbs back.
// Noise ignores the phase and takes one draw per sample.
double Oscillator(SynthLayer::Wave wave, double phase, SynthRandom& random) {
    switch (wave) {
    case SynthLayer::Wave::Sine:
        return std::sin(kTwoPi * phase);
    case SynthLayer::Wave::Square:
        return phase < 0.5 ? 1.0 : -1.0;
    case SynthLayer::Wave::Triangle:
        return 4.0 * std::abs(phase - 0.5) - 1.0;
    case SynthLayer::Wave::Saw:
        return 2.0 * phase - 1.0;
    case SynthLayer::Wave::Noise:
        return random.Signed();
    }
    return 0.0;
}

// With Attack 0.005, Hold 0 and Decay 0.1, t = 0.055 is halfway down the fall: u = 0.5 and the
// result is 0.25. A zero Attack skips the first branch, so nothing is divided by it.
double Envelope(const SynthLayer& l, double t) {
    if (t < l.Attack) {
        return t / l.Attack;
    }
    t -= l.Attack;
    if (t < l.Hold) {
        return 1.0;
    }
    t -= l.Hold;
    if (l.Decay <= 0.0f || t >= l.Decay) {
        return 0.0;
    }
    const double u = 1.0 - t / l.Decay;
    return u * u;
}

struct Event {
    double Start;    // seconds into the clip
    double FreqFrom; // Hz
    double FreqTo;
    double Tremolo; // Hz
    double TremoloPhase;
};

void RenderEvent(const SynthLayer& l, const Event& e, double gain, SynthRandom& random, bool loop,
                 std::vector<float>& out) {
    const double duration = static_cast<double>(l.Attack) + l.Hold + l.Decay;
    const auto samples = static_cast<std::size_t>(duration * SoundSynth::kSampleRate);
    const auto first = static_cast<std::size_t>(std::lround(e.Start * SoundSynth::kSampleRate));
    // Zero samples would divide by zero in the step exponents below, and an empty buffer would do
    // so in the wrap's modulo.
    if (samples == 0 || out.empty() || (!loop && first >= out.size())) {
        return;
    }
    // The per-sample factor is the samples-th root of the whole ratio, so multiplying by it once
    // per sample ends at FreqTo.
    const double pitchStep = std::pow(e.FreqTo / e.FreqFrom, 1.0 / static_cast<double>(samples));
    const double cutoffStep =
        std::pow(static_cast<double>(l.CutoffTo) / l.CutoffFrom, 1.0 / static_cast<double>(samples));
    Filter filter(l.Filtering, l.Resonance);
    double freq = e.FreqFrom;
    double cutoff = l.CutoffFrom;
    double phase = 0.0;
    for (std::size_t i = 0; i < samples; ++i) {
        std::size_t at = first + i;
        // In a loop of 44100 samples, an event starting at 44000 writes its sample 200 at position
        // 100.
        if (at >= out.size()) {
            if (!loop) {
                break;
            }
            at %= out.size();
        }
        const double t = static_cast<double>(i) / SoundSynth::kSampleRate;
        double v = Oscillator(l.Shape, phase, random);
        if (l.Filtering != SynthLayer::Filter::None) {
            // This is also true at i = 0, so the coefficients are set before the first sample is
            // filtered.
            if (i % kFilterUpdate == 0) {
                filter.SetCutoff(cutoff);
            }
            v = filter.Process(v);
        }
        double amp = gain * Envelope(l, t);
        if (e.Tremolo > 0.0) {
            // The factor moves between 1 and 1 - TremoloDepth: a depth of 0.4 swings the level
            // between 1 and 0.6.
            amp *= 1.0 - l.TremoloDepth * (0.5 - 0.5 * std::cos(kTwoPi * e.Tremolo * t + e.TremoloPhase));
        }
        out[at] += static_cast<float>(v * amp);
        phase += freq / SoundSynth::kSampleRate;
        phase -= std::floor(phase);
        freq *= pitchStep;
        cutoff *= cutoffStep;
    }
}

} // namespace

std::size_t SoundSynth::SampleCount(const SoundRecipe& recipe) {
    // Length and Render both count through here, so the reported length matches the rendered
    // samples.
    return static_cast<std::size_t>(std::lround(static_cast<double>(recipe.Length) * kSampleRate));
}

float SoundSynth::Length(const SoundRecipe& recipe) {
    return static_cast<float>(static_cast<double>(SampleCount(recipe)) / kSampleRate);
}

std::vector<std::int16_t> SoundSynth::Render(const SoundRecipe& recipe) {
    std::vector<float> mix(SampleCount(recipe), 0.0f);
    SynthRandom random(Hash(recipe.Name));
    for (const SynthLayer& l : recipe.Layers) {
        // Incoherent voices add up by the square root of their count: more voices, same loudness.
        const double gain = l.Gain / std::sqrt(static_cast<double>(l.Voices));
        std::vector<SynthLayer::Note> notes = l.Notes;
        if (notes.empty()) {
            // Frequency 0 selects the layer's own pitch below, so a layer without notes plays one
            // event.
            notes.push_back({0.0f, 0.0f, 0.0f});
        }
        for (const SynthLayer::Note& n : notes) {
            const double from = n.Frequency > 0.0f ? n.Frequency : l.FreqFrom;
            // A layer going from 440 to 220 Hz has a sweep of 0.5, so its note at 600 Hz ends at
            // 300 Hz.
            const double sweep = static_cast<double>(l.FreqTo) / l.FreqFrom;
            for (int v = 0; v < l.Voices; ++v) {
                // 1200 cents make an octave: a Detune of 50 gives factors from about 0.9715 to
                // 1.0293. The draw happens even when Detune is 0.
                const double detune = std::exp2(random.Signed() * l.Detune / 1200.0);
                const double scatter = l.Voices > 1 || l.Scatter > 0.0f ? random.Unit() * l.Scatter : 0.0;
                Event e{l.Start + n.Start + scatter, from * detune, from * sweep * detune, 0.0, 0.0};
                if (l.TremoloRate > 0.0f) {
                    // Voices of a crowd wobble each at its own rate and phase.
                    e.Tremolo = l.TremoloRate * (l.Voices > 1 ? 1.0 + 0.2 * random.Signed() : 1.0);
                    e.TremoloPhase = l.Voices > 1 ? kTwoPi * random.Unit() : 0.0;
                }
                RenderEvent(l, e, gain, random, recipe.Loop, mix);
            }
        }
    }
    if (!recipe.Loop) {
        // The fade covers 132 samples and brings the very last one to exactly 0. Loops skip it
        // because their end runs on into their start.
        const auto fade = std::min(mix.size(), static_cast<std::size_t>(kEndFade * kSampleRate));
        for (std::size_t i = 0; i < fade; ++i) {
            mix[mix.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
        }
    }
    float peak = 0.0f;
    for (float s : mix) {
        peak = std::max(peak, std::abs(s));
    }
    // Scaling by the peak makes layer gains relative to each other only: a peak of 2.0 gives a
    // scale of 0.25. A silent mix stays silent instead of dividing by zero.
    const float scale = peak > 0.0f ? kPeak / peak : 0.0f;
    std::vector<std::int16_t> pcm(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i] * scale, -1.0f, 1.0f) * 32767.0f));
    }
    return pcm;
}

} // namespace ringside
