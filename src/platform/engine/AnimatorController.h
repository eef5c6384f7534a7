#pragma once

#include "platform/engine/AnimationClip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ringside {

class AssetFile;

enum class ParameterKind : std::uint8_t { Integer, Bool, Float, Trigger };

struct AnimatorParameter {
    std::string Name;
    ParameterKind Kind = ParameterKind::Integer;
    float Default = 0.0f; // integers and flags too (0 / 1)
    // The values the game writes (integers only); a selector over it needs one state per value.
    bool HasRange = false;
    int Min = 0;
    int Max = 0;
};

enum class ConditionTest : std::uint8_t { Equals, NotEqual, Greater, Less, IsTrue, IsFalse, Trigger };

struct TransitionCondition {
    int Parameter = 0; // index into AnimatorController::Parameters
    ConditionTest Test = ConditionTest::Trigger;
    float Value = 0.0f;
};

// Where a transition leads: one state, or the state picked by an integer parameter's value.
struct TransitionTarget {
    int State = -1;
    int SelectBy = -1;        // parameter index, or -1 for a fixed state
    std::vector<int> Choices; // state per value, from the parameter's Min (clamped at both ends)
};

struct AnimatorTransition {
    TransitionTarget To;
    std::vector<TransitionCondition> Conditions; // all must hold; the triggers among them are consumed
    bool HasExitTime = false;
    // Normalised time since entering the state (1 = the clip's end) from which it may be taken.
    double ExitTime = 0.0;
    bool ToSelf = true; // any-state transitions only: may restart the current state
};

struct AnimatorStateDef {
    std::string Name;
    int Clip = 0;       // index into Clips
    float Speed = 1.0f; // multiplies the animator's playback
};

// States, clips, parameters and transitions of an animator, read from assets/animators/*.json.
// Immutable once loaded and shared by every animator that uses the same file.
class AnimatorController {
public:
    std::string Path;
    std::vector<AnimatorParameter> Parameters;
    std::vector<std::string> ClipNames;
    std::vector<std::shared_ptr<const AnimationClip>> Clips;
    std::vector<std::size_t> CurveOffsets; // first curve slot of each clip in a flat list of all curves
    std::size_t CurveCount = 0;
    // Per curve slot, the first slot whose curve has the same target path: an animator finds each
    // path's object once when it binds (empty when the controller was not read from a file).
    std::vector<std::size_t> FirstSlotOfPath;
    std::vector<AnimatorStateDef> States;
    std::vector<AnimatorTransition> AnyState;               // checked first, in file order
    std::vector<std::vector<AnimatorTransition>> FromState; // per state, checked after, in file order
    int DefaultState = 0;

    int FindState(std::string_view name) const;     // -1 when absent
    int FindParameter(std::string_view name) const; // -1 when absent

    // Loads a controller file (path relative to assets/ or absolute); cached by path, so animators
    // that share a file share one controller. Returns the first problem naming the file and the
    // key, or an empty text.
    static std::string Load(const std::string& path, std::shared_ptr<const AnimatorController>& out);
    static std::string Read(AssetFile& file, AnimatorController& out);
    static void ClearCache();
};

} // namespace ringside
