#pragma once

#include "platform/engine/Easing.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace ringside {

class AssetFile;

// The full path under which an asset file of assets/ is read (and cached).
std::string ResolvedAssetPath(const std::string& path);

// What a curve of a clip drives on its target object.
enum class ClipProperty : std::uint8_t {
    Position,  // transform local position
    Rotation,  // transform local rotation (keys given as Euler degrees or quaternions)
    Scale,     // transform local scale
    Alpha,     // canvas-group alpha
    Tint,      // image colour
    TextColor, // text label colour
};

struct ClipKey {
    double Time = 0.0; // seconds from the clip's start
    // Vector (x, y, z), quaternion (x, y, z, w), colour (r, g, b, a) or alpha in [0].
    std::array<float, 4> Value{};
    // Curve of the segment from this key to the next one.
    Ease Easing = Ease::Linear;
};

struct ClipCurve {
    // Object below the animator's object: names separated by '/', each found as the first
    // descendant (depth-first) of that name under the previous one; empty for the object itself.
    std::string Path;
    ClipProperty Property = ClipProperty::Position;
    std::vector<ClipKey> Keys; // by time, at least one
};

struct ClipEvent {
    double Time = 0.0;  // seconds, 0 to the clip's length
    std::string Method; // the receiver's handler name
    int Argument = 0;   // 0 when the event has none
};

// The values of all of a clip's curves at the last few clip times it was played at. Players of one
// clip at the same time (a crowd whose members share a speed) take them instead of sampling again.
// A copy starts empty, so a clip copied and then edited never answers with the original's values.
class ClipSamples {
public:
    ClipSamples() = default;
    ClipSamples(const ClipSamples&) {}
    ClipSamples& operator=(const ClipSamples&) { return *this = ClipSamples(); }
    ClipSamples& operator=(ClipSamples&&) = default;

    // Room for the values of `curves` curves, made as the clip is read so that playing allocates nothing.
    void Reserve(std::size_t curves);
    // The values of every curve at `time`, in curve order, or null.
    const std::array<float, 4>* Find(double time) const {
        for (std::size_t i = 0; i < kSize; ++i) {
            if (times_[i] == time) {
                return values_.data() + i * curves_;
            }
        }
        return nullptr;
    }
    // Where the values of every curve at `time` are to be written; they replace the oldest kept.
    std::array<float, 4>* Keep(double time, std::size_t curves);

private:
    static constexpr std::size_t kSize = 8; // a crowd plays each clip at up to seven speeds
    static constexpr double kEmpty = std::numeric_limits<double>::quiet_NaN(); // equal to no time
    std::array<double, kSize> times_{kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty};
    std::vector<std::array<float, 4>> values_; // kSize rows of curves_ values
    std::size_t curves_ = 0;
    std::size_t next_ = 0;
};

// A stretch of animation: key-framed curves and timed events. Read from JSON (see Read).
class AnimationClip {
public:
    std::string Name;
    std::string Path;    // the file it was read from (its controller's file when written inline)
    double Length = 0.0; // seconds
    bool Loop = false;
    std::vector<ClipEvent> Events; // sorted by time; equal times keep file order
    std::vector<ClipCurve> Curves; // not changed once the clip has been played
    // Kept by the players, single-threaded like the game loop.
    mutable ClipSamples Recent;

    // The curve's value at clip time `time` (held before the first and after the last key).
    static std::array<float, 4> Sample(const ClipCurve& curve, double time);
    // Every curve's value at `time`, in curve order, into `out`: the same values as Sample, found
    // faster by a player that samples the clip frame after frame. `segments` holds one number per
    // curve, kept by the player between calls (0 at first): where the last time fell on the curve.
    // The curves of one clip mostly share their key times, so each easing worked out is kept for
    // the next curves too.
    void SampleAll(double time, std::uint32_t* segments, std::array<float, 4>* out) const;

    // Reads a clip from the JSON object at `key` of `file` ("" for the whole file). Returns the
    // first problem naming the file and the key, or an empty text.
    static std::string Read(AssetFile& file, const std::string& key, AnimationClip& out);
    // Loads a clip file of assets/; loaded clips are cached by path and shared.
    static std::string Load(const std::string& path, std::shared_ptr<const AnimationClip>& out);
    static void ClearCache();
};

} // namespace ringside
