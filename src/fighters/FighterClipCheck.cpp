/*
 * Validates an animator controller against the marks the fight flow depends on. It first works out
 * which states the transitions can enter for an attack or a finishing move, then applies the
 * matching rule to each state's clip. Errors travel as text: an empty string means the rule is
 * met, and the first non-empty one is passed straight up to the caller. The search looks at
 * transition conditions only and does not simulate the animator, so it may include states that
 * other conditions would keep out of reach.
 */
#include "fighters/FighterClipCheck.h"

#include "core/GameEnums.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/TextFormat.h"

#include <algorithm>
#include <set>

namespace ringside {
namespace {

// Exact float comparison is enough here because the values tested are whole numbers, such as 1 and
// 2. A test of another kind counts as not holding.
bool Holds(const TransitionCondition& condition, float value) {
    switch (condition.Test) {
    case ConditionTest::Equals:
        return value == condition.Value;
    case ConditionTest::NotEqual:
        return value != condition.Value;
    case ConditionTest::Greater:
        return value > condition.Value;
    case ConditionTest::Less:
        return value < condition.Value;
    default:
        return false;
    }
}

// States a transition can lead to.
void AddTargets(const TransitionTarget& to, std::set<int>& states) {
    // A negative SelectBy means one fixed target. Otherwise the target is chosen at run time, so
    // every choice is taken as reachable and has to pass the check.
    if (to.SelectBy < 0) {
        states.insert(to.State);
    } else {
        states.insert(to.Choices.begin(), to.Choices.end());
    }
}

// States entered by a transition with a condition on `parameter` that holds for one of `values`.
std::set<int> StatesEnteredWhen(const AnimatorController& c, std::string_view parameter,
                                std::initializer_list<float> values) {
    // The set drops duplicates when several transitions lead to one state, and its ascending order
    // makes the first reported problem the same on each run.
    std::set<int> states;
    const int index = c.FindParameter(parameter);
    // An unknown parameter gives an empty set, which CheckFighterClips reports as no state being
    // entered.
    if (index < 0) {
        return states;
    }
    const auto visit = [&](const AnimatorTransition& t) {
        // One matching condition is enough; the others on the transition are not evaluated. For
        // values 1 and 2, "AttakingNow greater than 1" matches through 2, while "equals 0" matches
        // neither.
        const bool matches = std::any_of(t.Conditions.begin(), t.Conditions.end(), [&](const auto& condition) {
            return condition.Parameter == index &&
                   std::any_of(values.begin(), values.end(), [&](float v) { return Holds(condition, v); });
        });
        if (matches) {
            AddTargets(t.To, states);
        }
    };
    // Both sources are needed: transitions that can fire from any state and those tied to a
    // particular one.
    std::for_each(c.AnyState.begin(), c.AnyState.end(), visit);
    for (const auto& from : c.FromState) {
        std::for_each(from.begin(), from.end(), visit);
    }
    return states;
}

// `what` names the clip's file where it says {clip}.
std::string Problem(const AnimatorController& c, const AnimatorStateDef& state, std::string_view what) {
    // Needs state.Clip to be a valid index with a clip behind it, as do the two rules below.
    const AnimationClip& clip = *c.Clips[static_cast<std::size_t>(state.Clip)];
    std::string text(what);
    // The search resumes behind the inserted path, so a path that itself contains "{clip}" cannot
    // make the loop run forever. The 6 below is the length of that marker.
    for (std::size_t at = text.find("{clip}"); at != std::string::npos; at = text.find("{clip}", at + clip.Path.size())) {
        text.replace(at, 6, clip.Path);
    }
    return FormatText("{}: state \"{}\" {}", c.Path, state.Name, text);
}

std::string CheckAttack(const AnimatorController& c, const AnimatorStateDef& state) {
    const AnimationClip& clip = *c.Clips[static_cast<std::size_t>(state.Clip)];
    // Counted rather than just searched for, because a second "Attack" in the clip would land a
    // second blow.
    const auto attacks = std::count_if(clip.Events.begin(), clip.Events.end(),
                                       [](const ClipEvent& e) { return e.Method == "Attack"; });
    if (attacks != 1) {
        return Problem(c, state,
                       FormatText("is an attack, so its clip {{clip}} must raise \"Attack\" exactly once at "
                                   "the blow; it raises it {} times",
                                   attacks));
    }
    // Cannot reach the end, as the count above is exactly 1.
    const auto attack = std::find_if(clip.Events.begin(), clip.Events.end(),
                                     [](const ClipEvent& e) { return e.Method == "Attack"; });
    // The argument is what FighterAnimEventsCatcher::Attack receives as its damage direction.
    if (attack->Argument != 0 && attack->Argument != 1) {
        return Problem(c, state,
                       FormatText("is an attack whose clip {{clip}} raises \"Attack\" with direction {}; "
                                   "expected 0 (upper) or 1 (lower)",
                                   attack->Argument));
    }
    return {};
}

std::string CheckFinishingMove(const AnimatorController& c, const AnimatorStateDef& state) {
    const AnimationClip& clip = *c.Clips[static_cast<std::size_t>(state.Clip)];
    // Finds the earliest blow of either kind. The search for the end mark starts from it, so a
    // clip with "FinishedFinishingMove" at 0.5 and its blow at 0.8 is rejected unless the mark
    // comes again later.
    const auto blow = std::find_if(clip.Events.begin(), clip.Events.end(), [](const ClipEvent& e) {
        return e.Method == "FinishAttack_Head" || e.Method == "FinishAttack_Head_Horizontal";
    });
    if (blow == clip.Events.end()) {
        return Problem(c, state,
                       "is a finishing move, so its clip {clip} must raise \"FinishAttack_Head\" or "
                       "\"FinishAttack_Head_Horizontal\" at the blow");
    }
    // Events are sorted by time, equal times in file order: the end mark must come after the blow.
    if (std::none_of(blow, clip.Events.end(), [](const ClipEvent& e) { return e.Method == "FinishedFinishingMove"; })) {
        return Problem(c, state,
                       "is a finishing move, so its clip {clip} must raise \"FinishedFinishingMove\" after the blow "
                       "(the fight ends on it)");
    }
    return {};
}

} // namespace

std::string CheckFighterClips(const AnimatorController& controller) {
    const auto check = [&](const std::set<int>& states, std::string (*rule)(const AnimatorController&,
                                                                            const AnimatorStateDef&)) {
        for (const int index : states) {
            const AnimatorStateDef& state = controller.States[static_cast<std::size_t>(index)];
            // Written as a negation so that NaN is rejected together with zero and negative
            // speeds. It is tested before the events because marks in a clip that stands still or
            // runs backwards prove nothing.
            if (!(state.Speed > 0.0f)) {
                return Problem(controller, state,
                               FormatText("plays its clip {{clip}} at speed {}; the fight needs it to play forward "
                                           "to its marks",
                                           state.Speed));
            }
            if (std::string error = rule(controller, state); !error.empty()) {
                return error;
            }
        }
        // Spelled out because the lambda's return type is deduced, and a bare {} would give it
        // nothing to deduce from.
        return std::string();
    };
    const std::set<int> attacks = StatesEnteredWhen(controller, "AttakingNow", {1.0f, 2.0f});
    const std::set<int> finishing =
        StatesEnteredWhen(controller, "State", {static_cast<float>(FighterAnimStates::FinishingMove)});
    // Without this test an empty set would pass, since there would be no state to check.
    if (attacks.empty()) {
        return FormatText("{}: no state is entered while \"AttakingNow\" is 1 or 2; the fighters could not attack",
                           controller.Path);
    }
    if (finishing.empty()) {
        return FormatText("{}: no state is entered on \"State\" == {}; no fight could be finished", controller.Path,
                           static_cast<int>(FighterAnimStates::FinishingMove));
    }
    // Attack problems are reported first; finishing moves are looked at only once all attack
    // states pass.
    if (std::string error = check(attacks, CheckAttack); !error.empty()) {
        return error;
    }
    return check(finishing, CheckFinishingMove);
}

} // namespace ringside
