/*
 * Reads key-framed clips from JSON, keeps each loaded file in a shared cache, and works out curve
 * values at a given time. Read builds a clip piece by piece and stops at the first problem, which
 * the AssetFile carries to the end; sampling relies on the key order checked there. Sample and
 * SampleAll both go through SampleCurve, the second with hints and a memo that save work from
 * frame to frame and from curve to curve. ClipSamples is a ring of rows: a player that misses in
 * Find takes a row from Keep and has to fill it before the next Find.
 */
#include "platform/engine/AnimationClip.h"

#include "platform/engine/AssetFile.h"
#include "platform/engine/Math.h"

#include <algorithm>
#include <fmt/format.h>
#include <map>

namespace ringside {
namespace {

// Made on first use and keyed by full path. The shared pointers keep a clip alive here even when
// no player uses it.
std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> cache;
    return cache;
}

struct PropertyName {
    const char* Name;
    ClipProperty Property;
};
// The names a curve's "property" may have in JSON. The error text in Read lists them by hand, so a
// name added here belongs there too.
constexpr PropertyName kProperties[] = {
    {"position", ClipProperty::Position}, {"rotation", ClipProperty::Rotation},
    {"scale", ClipProperty::Scale},       {"alpha", ClipProperty::Alpha},
    {"tint", ClipProperty::Tint},         {"textColor", ClipProperty::TextColor},
};

} // namespace

// A path that starts with '/' is taken as it is; any other is put below the assets folder, so
// "a.json" becomes the folder, a '/' and "a.json".
std::string ResolvedAssetPath(const std::string& path) {
    return (!path.empty() && path.front() == '/') ? path : AssetFile::AssetsFolder() + "/" + path;
}

namespace {

// Builds a dotted key. An empty prefix stands for the whole file and adds no dot: "" and "length"
// give "length", while "clips.0" and "length" give "clips.0.length".
std::string Join(const std::string& prefix, std::string_view rest) {
    return prefix.empty() ? std::string(rest) : fmt::format("{}.{}", prefix, rest);
}

// The unused fourth value is 0 in every key, so SampleCurve can blend all four without asking how
// many count.
std::array<float, 4> FromVector(Vector3 v) {
    return {v.x, v.y, v.z, 0.0f};
}

// Fills in the key's value in the layout its property uses. On a problem the file records the
// error and the value stays as it was; the caller finds out through file.Ok(). For a rotation
// "euler" wins when both forms are given.
void ReadKeyValue(AssetFile& file, const std::string& key, ClipProperty property, ClipKey& out) {
    switch (property) {
    case ClipProperty::Position:
    case ClipProperty::Scale:
        out.Value = FromVector(file.Vec3(Join(key, "value")));
        break;
    case ClipProperty::Rotation:
        if (file.Has(Join(key, "euler"))) {
            const Quaternion q = Quaternion::FromEuler(file.Vec3(Join(key, "euler")));
            out.Value = {q.x, q.y, q.z, q.w};
        } else if (file.Has(Join(key, "quat"))) {
            const std::string at = Join(key, "quat");
            if (file.Count(at) != 4) {
                file.Fail(at, "[x, y, z, w]");
                return;
            }
            Quaternion q{file.Number(at + ".0"), file.Number(at + ".1"), file.Number(at + ".2"),
                         file.Number(at + ".3")};
            const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
            // Checked before the division below, which would otherwise divide by zero or blow up
            // rounding noise. A usable quaternion of another length is scaled to 1: [0, 0, 0, 2]
            // is stored as [0, 0, 0, 1].
            if (length < 1e-6f) {
                file.Fail(at, "a non-zero quaternion");
                return;
            }
            out.Value = {q.x / length, q.y / length, q.z / length, q.w / length};
        } else {
            file.Fail(Join(key, "euler"), "[x, y, z] degrees, or \"quat\": [x, y, z, w] (missing)");
        }
        break;
    case ClipProperty::Alpha:
        out.Value = {file.Number(Join(key, "value")), 0.0f, 0.0f, 0.0f};
        break;
    case ClipProperty::Tint:
    case ClipProperty::TextColor: {
        const Color c = file.Colour(Join(key, "value"));
        out.Value = {c.r, c.g, c.b, c.a};
        break;
    }
    }
}

} // namespace

// Forgets all kept values too: the rows change their width with the curve count, so old rows could
// not be read any more.
void ClipSamples::Reserve(std::size_t curves) {
    curves_ = curves;
    values_.assign(kSize * curves, {});
    times_.fill(kEmpty);
    next_ = 0;
}

// The row counts as holding `time` from here on, before anything is written to it, so the caller
// fills it at once. The pointer lasts until the next Reserve.
std::array<float, 4>* ClipSamples::Keep(double time, std::size_t curves) {
    if (curves != curves_) {
        Reserve(curves); // a clip made in code, or its curves changed before it was first played
    }
    times_[next_] = time;
    std::array<float, 4>* row = values_.data() + next_ * curves_;
    next_ = (next_ + 1) % kSize;
    return row;
}

namespace {

// The last two easings worked out while sampling one clip at one time.
struct EaseMemo {
    struct Entry {
        Ease Easing = Ease::Linear;
        float Progress = -1.0f; // no progress is negative: empty
        float Value = 0.0f;
    };
    std::array<Entry, 2> Entries{};
    std::uint8_t Older = 0; // the entry a new easing replaces

    // Curves with the same key times arrive at exactly the same progress, so comparing floats for
    // equality is enough to find a match. A miss costs one Evaluate and replaces one entry.
    float Evaluated(Ease ease, float progress) {
        for (const Entry& e : Entries) {
            if (e.Easing == ease && e.Progress == progress) {
                return e.Value;
            }
        }
        const float value = Evaluate(ease, progress);
        Entries[Older] = {ease, progress, value};
        // Flips between 0 and 1, so the two entries are replaced in turn; a hit does not change
        // the turn.
        Older ^= 1;
        return value;
    }
};

// The curve's value at `time`; `segment` is where the last time fell on it (see SampleAll). Inlined
// into SampleAll's loop, where most of a frame's animation time goes.
[[gnu::always_inline]] inline std::array<float, 4> SampleCurve(const ClipCurve& curve, double time,
                                                               std::uint32_t& segment, EaseMemo& memo) {
    const auto& keys = curve.Keys;
    // The first key later than `time`: where it was last time, or the one after, or searched for.
    std::size_t next = segment;
    // True when `time` lies in the half-open stretch from key n - 1 up to, not including, key n.
    // Any n may be asked, also the initial hint 0 or one past the end, which gives false.
    const auto holds = [&keys, time](std::size_t n) {
        return n > 0 && n < keys.size() && keys[n - 1].Time <= time && time < keys[n].Time;
    };
    // Mostly the time falls where it fell last time, strictly after the first key and before the
    // last: none of the held ends below applies.
    if (!holds(next) || !(time > keys.front().Time)) {
        if (keys.empty()) {
            return {};
        }
        if (time <= keys.front().Time || keys.size() == 1) {
            return keys.front().Value;
        }
        if (time >= keys.back().Time) {
            return keys.back().Value;
        }
        // Playing forward mostly steps over one key at a time; a loop's restart or a jump needs
        // the binary search. The held ends are dealt with above, so the search finds an index from
        // 1 to the last key's.
        if (holds(next + 1)) {
            ++next;
        } else {
            next = static_cast<std::size_t>(
                std::upper_bound(keys.begin(), keys.end(), time,
                                 [](double t, const ClipKey& k) { return t < k.Time; }) -
                keys.begin());
        }
        // Only a hint for the next call. The held ends return without updating it, and a stale
        // hint costs a search, not a wrong value.
        segment = static_cast<std::uint32_t>(next);
    }
    const ClipKey& b = keys[next];
    const ClipKey& a = keys[next - 1];
    const double span = b.Time - a.Time;
    const float progress = span > 0.0 ? static_cast<float>((time - a.Time) / span) : 1.0f;
    // The segment's easing belongs to the key that starts it, so the last key's easing is not
    // used. With keys at 0.5 and 1.5 and a time of 0.75, progress is 0.25 and the key at 0.5
    // shapes it.
    const float u = memo.Evaluated(a.Easing, progress);
    // Quaternions are blended by Nlerp, because blending the four numbers one by one would leave a
    // result that is no longer of unit length.
    if (curve.Property == ClipProperty::Rotation) {
        const Quaternion q = Quaternion::Nlerp({a.Value[0], a.Value[1], a.Value[2], a.Value[3]},
                                               {b.Value[0], b.Value[1], b.Value[2], b.Value[3]}, u);
        return {q.x, q.y, q.z, q.w};
    }
    std::array<float, 4> out{};
    for (std::size_t i = 0; i < 4; ++i) {
        out[i] = Lerp(a.Value[i], b.Value[i], u);
    }
    return out;
}

} // namespace

// Starts with no hint and an empty memo, so each call searches afresh; it needs no clip, just the
// curve.
std::array<float, 4> AnimationClip::Sample(const ClipCurve& curve, double time) {
    std::uint32_t segment = 0;
    EaseMemo memo;
    return SampleCurve(curve, time, segment, memo);
}

// `segments` and `out` must both have room for Curves.size() entries. The memo lives for this one
// call, shared by all curves.
void AnimationClip::SampleAll(double time, std::uint32_t* segments, std::array<float, 4>* out) const {
    EaseMemo memo;
    for (std::size_t i = 0; i < Curves.size(); ++i) {
        out[i] = SampleCurve(Curves[i], time, segments[i], memo);
    }
}

// Starts from an empty clip, so nothing of an earlier one is left in `out`. After an error `out`
// may be partly filled and is not to be played.
std::string AnimationClip::Read(AssetFile& file, const std::string& key, AnimationClip& out) {
    out = AnimationClip{};
    // A clip longer than a minute would hold a fighter in one move long past any fight's pace.
    out.Length = file.NumberIn(Join(key, "length"), 0.0f, 60.0f, "a length from 0 to 60 seconds");
    out.Loop = file.Has(Join(key, "loop")) ? file.Flag(Join(key, "loop")) : false;

    const std::string eventsKey = Join(key, "events");
    const std::size_t eventCount = file.Has(eventsKey) ? file.Count(eventsKey) : 0;
    for (std::size_t i = 0; i < eventCount && file.Ok(); ++i) {
        const std::string at = fmt::format("{}.{}", eventsKey, i);
        ClipEvent event;
        event.Time = file.Number(at + ".time");
        event.Method = file.Text(at + ".method");
        if (file.Has(at + ".argument")) {
            event.Argument = file.Integer(at + ".argument");
        }
        // Checks file.Ok() first so that an unreadable number is not reported as a time out of
        // range. The small slack admits an event placed right at the clip's end despite rounding.
        if (file.Ok() && (event.Time < 0.0 || event.Time > out.Length + 1e-6)) {
            file.Fail(at + ".time", fmt::format("a time from 0 to the clip length {}", out.Length));
        }
        if (file.Ok() && event.Method.empty()) {
            file.Fail(at + ".method", "a handler name");
        }
        out.Events.push_back(std::move(event));
    }
    // The Animator stops at the first event that is too late for it, so an unsorted list would
    // lose events.
    std::stable_sort(out.Events.begin(), out.Events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.Time < b.Time; });

    const std::string curvesKey = Join(key, "curves");
    const std::size_t curveCount = file.Has(curvesKey) ? file.Count(curvesKey) : 0;
    for (std::size_t i = 0; i < curveCount && file.Ok(); ++i) {
        const std::string at = fmt::format("{}.{}", curvesKey, i);
        ClipCurve curve;
        curve.Path = file.Has(at + ".path") ? file.Text(at + ".path") : std::string();
        const std::string property = file.Text(at + ".property");
        const auto* found = std::find_if(std::begin(kProperties), std::end(kProperties),
                                         [&](const PropertyName& p) { return property == p.Name; });
        if (file.Ok() && found == std::end(kProperties)) {
            file.Fail(at + ".property", "position, rotation, scale, alpha, tint or textColor");
        }
        // Must come before `found` is used: for an unknown property it points past the table.
        if (!file.Ok()) {
            break;
        }
        curve.Property = found->Property;
        const std::size_t keyCount = file.Count(at + ".keys");
        if (file.Ok() && keyCount == 0) {
            file.Fail(at + ".keys", "at least one key");
        }
        for (std::size_t k = 0; k < keyCount && file.Ok(); ++k) {
            const std::string keyAt = fmt::format("{}.keys.{}", at, k);
            ClipKey clipKey;
            clipKey.Time = file.Number(keyAt + ".time");
            ReadKeyValue(file, keyAt, curve.Property, clipKey);
            if (file.Has(keyAt + ".ease")) {
                const std::string name = file.Text(keyAt + ".ease");
                if (auto ease = EaseFromName(name)) {
                    clipKey.Easing = *ease;
                } else if (file.Ok()) {
                    file.Fail(keyAt + ".ease", "an easing name such as Linear or OutQuad");
                }
            }
            // Equal times are let through and make a jump: with keys at 0, 1, 1 and 2, time 1
            // already takes the value of the second key at 1.
            if (file.Ok() && !curve.Keys.empty() && clipKey.Time < curve.Keys.back().Time) {
                file.Fail(keyAt + ".time", "times in increasing order");
            }
            curve.Keys.push_back(clipKey);
        }
        out.Curves.push_back(std::move(curve));
    }
    // Done last, when the number of curves is known; with another count the first Keep would have
    // to allocate.
    out.Recent.Reserve(out.Curves.size());
    return file.Error();
}

// On failure `out` is left untouched and nothing is cached, so the next call reads the file again.
std::string AnimationClip::Load(const std::string& path, std::shared_ptr<const AnimationClip>& out) {
    auto& cache = Cache();
    if (auto it = cache.find(ResolvedAssetPath(path)); it != cache.end()) {
        out = it->second;
        return {};
    }
    AssetFile file = AssetFile::Load(path);
    if (!file.Ok()) {
        return file.Error();
    }
    auto clip = std::make_shared<AnimationClip>();
    if (std::string error = Read(file, "", *clip); !error.empty()) {
        return error;
    }
    clip->Name = file.Has("name") ? file.Text("name") : path;
    clip->Path = file.Path();
    // Reading the name may have failed after Read succeeded, so the file is asked once more before
    // the clip is cached.
    if (!file.Ok()) {
        return file.Error();
    }
    // Stored under file.Path() but looked up by ResolvedAssetPath(path): the two have to agree for
    // the cache to be hit.
    cache.emplace(file.Path(), clip);
    out = std::move(clip);
    return {};
}

// Players keep the clips they hold; a later Load makes a new clip object instead of sharing
// theirs.
void AnimationClip::ClearCache() {
    Cache().clear();
}

} // namespace ringside
