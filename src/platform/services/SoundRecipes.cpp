/*
 * Reads sound recipes from an asset file, checks them and offers them by name. Load runs Clips
 * once for sounds and once for looping playlists; Clips calls Layer for each layer, and Layer
 * calls Notes for a line of notes. They share one AssetFile, whose error state takes the place of
 * return codes: helpers may carry on with a value after a failure, and Load checks Ok before it
 * hands anything over. Register adds the loaded names to the audio manager.
 */
#include "platform/services/SoundRecipes.h"

#include "platform/engine/AssetFile.h"
#include "platform/services/AudioManager.h"
#include "platform/services/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>
#include <optional>
#include <sstream>

namespace ringside {
namespace {

// The messages below spell this limit out as 60, so change them together.
constexpr float kMaxLength = 60.0f;                        // seconds; a longer clip is a typo
// Frequencies must stay below half the sample rate, because a sampled signal cannot hold higher
// ones without aliasing.
constexpr float kNyquist = SoundSynth::kSampleRate / 2.0f; // Hz
constexpr int kMaxVoices = 64;

// CheckKeys refuses a key that is not listed, so a new setting needs an entry here as well as the
// code that reads it.
const std::array<std::string_view, 4> kClipKeys{"volume", "length", "bpm", "layers"};
const std::array<std::string_view, 15> kLayerKeys{"wave",    "gain",   "start",  "freq",    "attack",
                                                  "hold",    "decay",  "filter", "cutoff",  "q",
                                                  "tremolo", "voices", "detune", "scatter", "notes"};

template <std::size_t N> bool Known(const std::array<std::string_view, N>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

template <std::size_t N> std::string List(const std::array<std::string_view, N>& keys) {
    std::string out;
    for (std::string_view k : keys) {
        out += (out.empty() ? "" : ", ") + std::string(k);
    }
    return out;
}

// Every member of an object must be one the loader reads, so a misspelt key is not silently ignored.
template <std::size_t N>
void CheckKeys(AssetFile& f, const std::string& key, const std::array<std::string_view, N>& allowed) {
    for (const std::string& k : f.Keys(key)) {
        if (!Known(allowed, k)) {
            f.Fail(key + "." + k, "one of the keys " + List(allowed));
            return;
        }
    }
}

float Ranged(AssetFile& f, const std::string& key, float fallback, float min, float max,
             std::string_view expected) {
    if (!f.Has(key)) {
        return fallback;
    }
    const float v = f.Number(key);
    // Written as a negated in-range test so that NaN fails too. The fallback returned above is not
    // checked.
    if (f.Ok() && !(v >= min && v <= max)) {
        f.Fail(key, expected);
    }
    return v;
}

// A number, or [from, to] for a sweep.
void Sweep(AssetFile& f, const std::string& key, float& from, float& to, float max) {
    if (!f.Has(key)) {
        return;
    }
    // An element 0 marks the [from, to] form; a plain number sets both ends equal, which gives a
    // constant frequency. An absent key leaves the caller's defaults alone.
    if (f.Has(key + ".0")) {
        const Vector2 v = f.Vec2(key);
        from = v.x;
        to = v.y;
    } else {
        from = to = f.Number(key);
    }
    if (f.Ok() && !(from > 0.0f && to > 0.0f && from < max && to < max)) {
        f.Fail(key, fmt::format("a frequency in Hz or [from, to], each above 0 and below {}", max));
    }
}

// "C4", "F#3", "Bb5" → Hz; "x" is a hit at the layer's own pitch (0 here).
std::optional<float> Pitch(std::string_view name) {
    if (name == "x") {
        return 0.0f;
    }
    // Octaves start at C, so A and B are the top of their octave: B4 lies above C4, not below it.
    static constexpr std::array<int, 7> kSemitones{9, 11, 0, 2, 4, 5, 7}; // A..G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
        return std::nullopt;
    }
    int semitone = kSemitones[static_cast<std::size_t>(name[0] - 'A')];
    std::size_t i = 1;
    if (name[i] == '#' || name[i] == 'b') {
        semitone += name[i] == '#' ? 1 : -1;
        ++i;
    }
    // The length test must come first: for "C#" i is 2 and i + 1 is 3, not the size 2, so name[2]
    // past the end is not read.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') {
        return std::nullopt;
    }
    // C4 gives 12 * 5 + 0 = 60 and A4 gives 69, the 440 Hz reference. Bb5 gives 12 * 6 + 10 = 82,
    // thirteen semitones above it, about 932 Hz.
    const int midi = 12 * (name[i] - '0' + 1) + semitone;
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

// "C4:1 E4+G4:0.5 -:2": notes (chords joined by +) or rests (-), each for a number of beats (1 when
// the number is left out), one after the other.
void Notes(AssetFile& f, const std::string& key, float beat, SynthLayer& layer) {
    const std::string text = f.Text(key);
    if (!f.Ok()) {
        return;
    }
    // Clips passes a beat of 0 for a clip without bpm, where a number of beats has no length in
    // seconds.
    if (beat <= 0.0f) {
        f.Fail(key, "notes only in a clip with \"bpm\"");
        return;
    }
    std::istringstream in(text);
    std::string token;
    // Time in seconds from the first note. At 120 bpm a beat is 0.5 s, so "C4:1 E4+G4:0.5 -:2"
    // puts C4 at 0 for 0.5 s, E4 and G4 at 0.5 for 0.25 s, and the rest moves the time from 0.75
    // to 1.75.
    float at = 0.0f;
    while (in >> token) {
        const std::size_t colon = token.find(':');
        const std::string names = token.substr(0, colon);
        float beats = 1.0f;
        if (colon != std::string::npos) {
            const std::string count = token.substr(colon + 1);
            char* end = nullptr;
            beats = std::strtof(count.c_str(), &end);
            // A tail such as the x in "1x" leaves end before the terminator; zero, negative
            // lengths and NaN fail the last test.
            if (count.empty() || *end != '\0' || !(beats > 0.0f)) {
                f.Fail(key,
                       fmt::format("notes like \"C4:1 E4+G4:0.5 -:2\", found the length in \"{}\"", token));
                return;
            }
        }
        if (names != "-") {
            std::size_t from = 0;
            // Running once more when from equals the size makes a trailing plus an error: "C4+"
            // ends in an empty name, which Pitch refuses. A token with nothing before its colon
            // fails the same way.
            while (from <= names.size()) {
                const std::size_t plus = std::min(names.find('+', from), names.size());
                const auto hz = Pitch(std::string_view(names).substr(from, plus - from));
                if (!hz) {
                    f.Fail(key,
                           fmt::format("notes like \"C4:1 E4+G4:0.5 -:2\" (A0..G8, # or b, x for a hit, - "
                                       "for a rest), found \"{}\"",
                                       token));
                    return;
                }
                layer.Notes.push_back({at, beats * beat, *hz});
                from = plus + 1;
            }
        }
        // Advances once per token, so the notes of a chord share one start and a rest leaves a
        // gap.
        at += beats * beat;
    }
    if (layer.Notes.empty()) {
        f.Fail(key, "at least one note");
    }
}

SynthLayer Layer(AssetFile& f, const std::string& key, float beat) {
    SynthLayer l;
    CheckKeys(f, key, kLayerKeys);
    static constexpr std::array<std::pair<std::string_view, SynthLayer::Wave>, 5> kWaves{{
        {"sine", SynthLayer::Wave::Sine},
        {"square", SynthLayer::Wave::Square},
        {"triangle", SynthLayer::Wave::Triangle},
        {"saw", SynthLayer::Wave::Saw},
        {"noise", SynthLayer::Wave::Noise},
    }};
    const std::string wave = f.Text(key + ".wave");
    const auto w = std::find_if(kWaves.begin(), kWaves.end(), [&](const auto& p) { return p.first == wave; });
    // Testing Ok first keeps a failed read of the wave from being reported as an unknown wave.
    if (f.Ok() && w == kWaves.end()) {
        f.Fail(key + ".wave", fmt::format("sine, square, triangle, saw or noise, found \"{}\"", wave));
    }
    if (w != kWaves.end()) {
        l.Shape = w->second;
    }
    l.Gain = Ranged(f, key + ".gain", 1.0f, 0.0f, 4.0f, "a gain from 0 to 4");
    l.Start = Ranged(f, key + ".start", 0.0f, 0.0f, kMaxLength, "seconds from 0 to 60");
    Sweep(f, key + ".freq", l.FreqFrom, l.FreqTo, kNyquist);
    // The fallbacks of the envelope are SynthLayer's own defaults, so parts left out still count
    // in the sum below.
    l.Attack = Ranged(f, key + ".attack", l.Attack, 0.0f, kMaxLength, "seconds from 0 to 60");
    l.Hold = Ranged(f, key + ".hold", l.Hold, 0.0f, kMaxLength, "seconds from 0 to 60");
    l.Decay = Ranged(f, key + ".decay", l.Decay, 0.0f, kMaxLength, "seconds from 0 to 60");
    if (f.Ok() && l.Attack + l.Hold + l.Decay <= 0.0f) {
        f.Fail(key + ".decay", "an envelope longer than 0 s (attack + hold + decay)");
    }
    if (f.Has(key + ".filter")) {
        const std::string filter = f.Text(key + ".filter");
        if (filter == "lowpass") {
            l.Filtering = SynthLayer::Filter::LowPass;
        } else if (filter == "highpass") {
            l.Filtering = SynthLayer::Filter::HighPass;
        } else if (filter == "bandpass") {
            l.Filtering = SynthLayer::Filter::BandPass;
        } else if (f.Ok()) {
            f.Fail(key + ".filter", fmt::format("lowpass, highpass or bandpass, found \"{}\"", filter));
        }
        // A filter needs a cutoff, and the branch further down refuses a cutoff or q without a
        // filter, so neither is ignored unnoticed.
        if (f.Ok() && !f.Has(key + ".cutoff")) {
            f.Fail(key + ".cutoff", "a cutoff in Hz or [from, to] for the filter (missing)");
        }
        Sweep(f, key + ".cutoff", l.CutoffFrom, l.CutoffTo, kNyquist);
        l.Resonance = Ranged(f, key + ".q", l.Resonance, 0.3f, 20.0f, "a Q from 0.3 to 20");
    } else if (f.Ok() && (f.Has(key + ".cutoff") || f.Has(key + ".q"))) {
        f.Fail(key + ".filter", "lowpass, highpass or bandpass where a cutoff or q is given (missing)");
    }
    if (f.Has(key + ".tremolo")) {
        const Vector2 t = f.Vec2(key + ".tremolo");
        if (f.Ok() && !(t.x > 0.0f && t.x < 100.0f && t.y >= 0.0f && t.y <= 1.0f)) {
            f.Fail(key + ".tremolo", "[rate in Hz above 0 and below 100, depth 0..1]");
        }
        l.TremoloRate = t.x;
        l.TremoloDepth = t.y;
    }
    if (f.Has(key + ".voices")) {
        l.Voices = f.Integer(key + ".voices");
        if (f.Ok() && (l.Voices < 1 || l.Voices > kMaxVoices)) {
            f.Fail(key + ".voices", fmt::format("a count from 1 to {}", kMaxVoices));
        }
    }
    l.Detune = Ranged(f, key + ".detune", 0.0f, 0.0f, 1200.0f, "cents from 0 to 1200");
    l.Scatter = Ranged(f, key + ".scatter", 0.0f, 0.0f, kMaxLength, "seconds from 0 to 60");
    if (f.Has(key + ".notes")) {
        Notes(f, key + ".notes", beat, l);
    }
    return l;
}

std::vector<SoundRecipe> Clips(AssetFile& f, const std::string& section, bool loop) {
    std::vector<SoundRecipe> clips;
    for (const std::string& name : f.Keys(section)) {
        const std::string key = section + "." + name;
        CheckKeys(f, key, kClipKeys);
        SoundRecipe r;
        r.Name = name;
        r.Loop = loop;
        // Volume and length are read with no fallback, unlike the optional bpm below.
        r.Volume = f.Number(key + ".volume");
        if (f.Ok() && !(r.Volume >= 0.0f && r.Volume <= 1.0f)) {
            f.Fail(key + ".volume", "a clip volume from 0 to 1");
        }
        r.Length = f.Number(key + ".length");
        if (f.Ok() && !(r.Length >= 0.01f && r.Length <= kMaxLength)) {
            f.Fail(key + ".length", "seconds from 0.01 to 60");
        }
        float beat = 0.0f;
        if (f.Has(key + ".bpm")) {
            const float bpm =
                Ranged(f, key + ".bpm", 0.0f, 20.0f, 1000.0f, "beats per minute from 20 to 1000");
            // 120 beats per minute gives 0.5 s. A bpm out of range can give a useless beat, but
            // the layer loop then does not run.
            beat = 60.0f / bpm;
        }
        const std::size_t layers = f.Count(key + ".layers");
        if (f.Ok() && layers == 0) {
            f.Fail(key + ".layers", "at least one layer");
        }
        // Layers are addressed by index, as in sounds.bell.layers.0, and the first failure ends
        // the loop.
        for (std::size_t i = 0; i < layers && f.Ok(); ++i) {
            r.Layers.push_back(Layer(f, key + ".layers." + std::to_string(i), beat));
        }
        // Leaving before push_back keeps a clip that failed out of the list.
        if (!f.Ok()) {
            break;
        }
        clips.push_back(std::move(r));
    }
    return clips;
}

} // namespace

std::string SoundRecipes::Load(const std::string& path, SoundRecipes& out) {
    AssetFile f = AssetFile::Load(path);
    if (!f.Ok()) {
        return f.Error();
    }
    // Filled aside and moved over at the end, so out keeps its former recipes when loading fails.
    SoundRecipes r;
    r.Sounds = Clips(f, "sounds", false);
    r.Playlists = Clips(f, "playlists", true);
    if (!f.Ok()) {
        return f.Error();
    }
    out = std::move(r);
    return {};
}

const SoundRecipe* SoundRecipes::FindSound(std::string_view name) const {
    // The first match wins. The pointer leads into Sounds, so it holds only until that vector
    // changes, for example when recipes are loaded into the same object again.
    auto it =
        std::find_if(Sounds.begin(), Sounds.end(), [name](const SoundRecipe& s) { return s.Name == name; });
    return it == Sounds.end() ? nullptr : &*it;
}

const SoundRecipe* SoundRecipes::FindPlaylist(std::string_view name) const {
    auto it = std::find_if(Playlists.begin(), Playlists.end(),
                           [name](const SoundRecipe& s) { return s.Name == name; });
    return it == Playlists.end() ? nullptr : &*it;
}

void SoundRecipes::Register(AudioManager& audio) const {
    for (const SoundRecipe& s : Sounds) {
        // A group that already exists is left alone, so one defined earlier under this name wins.
        // A new group gets a single clip with its own name and the length SoundSynth works out.
        if (!audio.HasGroup(s.Name)) {
            audio.AddGroup(s.Name, {s.Name, SoundSynth::Length(s)});
        }
    }
    for (const SoundRecipe& p : Playlists) {
        if (!audio.HasPlaylist(p.Name)) {
            audio.AddPlaylist(p.Name);
        }
    }
}

} // namespace ringside
