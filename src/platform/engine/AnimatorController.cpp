/*
 * Reads a controller asset into tables that refer to each other by index, and shares each loaded
 * result through a cache. Load looks in the cache first and calls Read on a miss. Read goes
 * through parameters, clips, states and transitions in that order, because states name clips and
 * transitions name both states and parameters. The parsing helpers report problems on the
 * AssetFile they are given instead of returning them, so callers test file.Ok() before using a
 * parsed index, and Read ends by returning the file's error text.
 */
#include "platform/engine/AnimatorController.h"

#include "platform/engine/AssetFile.h"

#include <algorithm>
#include <charconv>
#include <fmt/format.h>
#include <map>
#include <sstream>
#include <unordered_map>

namespace ringside {
namespace {

// Built on first use and kept for the rest of the program. Keys are resolved paths, and each entry
// shares ownership of its controller with whoever loaded it.
std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache;
    return cache;
}

// Matches the lower-case words exactly. On false, kind keeps its previous value and nothing is
// reported: the caller does that.
bool ParseKind(const std::string& text, ParameterKind& kind) {
    if (text == "integer") {
        kind = ParameterKind::Integer;
    } else if (text == "bool") {
        kind = ParameterKind::Bool;
    } else if (text == "float") {
        kind = ParameterKind::Float;
    } else if (text == "trigger") {
        kind = ParameterKind::Trigger;
    } else {
        return false;
    }
    return true;
}

// The whole text must be a number, for both kinds. With integerOnly, "3.5" fails because parsing
// stops at the point, before the end of the text. An empty text fails too, which is how "State =="
// without a number gets rejected.
bool ParseNumber(const std::string& text, float& value, bool integerOnly) {
    if (integerOnly) {
        int v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        value = static_cast<float>(v);
        return ec == std::errc() && end == text.data() + text.size();
    }
    std::istringstream in(text);
    in >> value;
    return !in.fail() && in.eof();
}

// "Name" (trigger, or flag true), "!Name" (flag false), "Name == 3", "!=", ">", "<".
void ParseCondition(AssetFile& file, const std::string& key, const AnimatorController& c,
                    TransitionCondition& out) {
    // Tokens are split at white space, so "State != 2" gives name "State", op "!=" and value "2",
    // while "State!=2" is one token and is looked up whole as a parameter name. A fourth token
    // lands in extra only to be refused.
    const std::string text = file.Text(key);
    if (!file.Ok()) {
        return;
    }
    std::istringstream in(text);
    std::string name, op, value, extra;
    in >> name >> op >> value >> extra;
    const bool negated = !name.empty() && name.front() == '!';
    if (negated) {
        name.erase(0, 1);
    }
    // The name is resolved before the operator is looked at, because the parameter's kind decides
    // which forms are legal.
    out.Parameter = c.FindParameter(name);
    if (out.Parameter < 0) {
        file.Fail(key, fmt::format("a declared parameter, found \"{}\"", name));
        return;
    }
    const ParameterKind kind = c.Parameters[static_cast<std::size_t>(out.Parameter)].Kind;
    // Without an operator only flags make sense: a trigger can be tested as set but not negated,
    // and a bool can be tested both ways. Number parameters need a comparison.
    if (op.empty()) {
        if (kind == ParameterKind::Trigger && !negated) {
            out.Test = ConditionTest::Trigger;
        } else if (kind == ParameterKind::Bool) {
            out.Test = negated ? ConditionTest::IsFalse : ConditionTest::IsTrue;
        } else {
            file.Fail(key, fmt::format("a comparison such as \"{} == 1\" for a number parameter", name));
        }
        return;
    }
    if (negated || !extra.empty() || (kind != ParameterKind::Integer && kind != ParameterKind::Float)) {
        file.Fail(key, "\"<integer or float parameter> <==, !=, > or <> <number>\"");
        return;
    }
    if (op == "==") {
        out.Test = ConditionTest::Equals;
    } else if (op == "!=") {
        out.Test = ConditionTest::NotEqual;
    } else if (op == ">") {
        out.Test = ConditionTest::Greater;
    } else if (op == "<") {
        out.Test = ConditionTest::Less;
    } else {
        file.Fail(key, fmt::format("one of ==, !=, >, <, found \"{}\"", op));
        return;
    }
    // The value is kept as a float for both kinds; the parameter's kind only decides how strictly
    // the text is read.
    if (!ParseNumber(value, out.Value, kind == ParameterKind::Integer)) {
        file.Fail(key, fmt::format("{} after \"{}\", found \"{}\"",
                                   kind == ParameterKind::Integer ? "an integer" : "a number", op, value));
    }
}

// Returns -1 only after the file has been marked as failed, so a caller that checks file.Ok()
// never uses -1 as an index.
int StateByName(AssetFile& file, const std::string& key, const AnimatorController& c) {
    const std::string name = file.Text(key);
    if (!file.Ok()) {
        return -1;
    }
    const int state = c.FindState(name);
    if (state < 0) {
        file.Fail(key, fmt::format("a state name, found \"{}\"", name));
    }
    return state;
}

// A target is either a single state name or an object with "by" and "states", where an integer
// parameter picks one of the listed states. Only one of out.State and out.Choices is filled in.
void ParseTarget(AssetFile& file, const std::string& key, const AnimatorController& c,
                 TransitionTarget& out) {
    if (!file.Has(key + ".by")) {
        out.State = StateByName(file, key, c);
        return;
    }
    const std::string by = file.Text(key + ".by");
    out.SelectBy = c.FindParameter(by);
    if (file.Ok() && (out.SelectBy < 0 ||
                      c.Parameters[static_cast<std::size_t>(out.SelectBy)].Kind != ParameterKind::Integer)) {
        file.Fail(key + ".by", fmt::format("a declared integer parameter, found \"{}\"", by));
        return;
    }
    const std::size_t count = file.Count(key + ".states");
    for (std::size_t i = 0; i < count && file.Ok(); ++i) {
        out.Choices.push_back(StateByName(file, fmt::format("{}.states.{}", key, i), c));
    }
    // Also stops the case where "by" could not be read: SelectBy may then be -1 and must not index
    // Parameters below.
    if (!file.Ok()) {
        return;
    }
    const AnimatorParameter& p = c.Parameters[static_cast<std::size_t>(out.SelectBy)];
    if (count == 0) {
        // A parameter with a declared range needs exactly one choice per value, both ends
        // included: a range of 1 to 3 needs 3 - 1 + 1 = 3 states. Without a range, any count above
        // zero is accepted.
        file.Fail(key + ".states", "at least one state");
    } else if (p.HasRange && count != static_cast<std::size_t>(p.Max - p.Min + 1)) {
        file.Fail(key + ".states", fmt::format("one state per value of {} from {} to {} ({}), found {}",
                                               p.Name, p.Min, p.Max, p.Max - p.Min + 1, count));
    }
}

} // namespace

// The result is the state's position in States, which is also its index in FromState. The
// comparison is exact, and the first match wins.
int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < States.size(); ++i) {
        if (States[i].Name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < Parameters.size(); ++i) {
        if (Parameters[i].Name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Replaces everything in c, even when reading fails, so c is usable only if the returned text is
// empty. A file that failed to load is reported here too, which lets Load pass one on without
// checking it.
std::string AnimatorController::Read(AssetFile& file, AnimatorController& c) {
    c = AnimatorController{};
    c.Path = file.Path();
    if (!file.Ok()) {
        return file.Error();
    }

    for (const std::string& name : file.Keys("parameters")) {
        const std::string at = "parameters." + name;
        AnimatorParameter p;
        p.Name = name;
        // The Ok() test keeps an error already set by reading the text from being followed by a
        // second one about the kind.
        if (!ParseKind(file.Text(at + ".kind"), p.Kind) && file.Ok()) {
            file.Fail(at + ".kind", "integer, bool, float or trigger");
        }
        if (file.Has(at + ".default")) {
            // Defaults share one float field: a bool is written as true or false in the file and
            // stored as 1 or 0, while the other kinds are read as numbers.
            p.Default = p.Kind == ParameterKind::Bool ? (file.Flag(at + ".default") ? 1.0f : 0.0f)
                                                      : file.Number(at + ".default");
        }
        if (file.Has(at + ".range")) {
            p.HasRange = true;
            p.Min = file.Integer(at + ".range.0");
            p.Max = file.Integer(at + ".range.1");
            if (file.Ok() && (p.Kind != ParameterKind::Integer || p.Max < p.Min)) {
                file.Fail(at + ".range", "[min, max] with min <= max, on an integer parameter");
            }
        }
        c.Parameters.push_back(std::move(p));
        if (!file.Ok()) {
            return file.Error();
        }
    }

    for (const std::string& name : file.Keys("clips")) {
        const std::string at = "clips." + name;
        std::shared_ptr<const AnimationClip> clip;
        // A clip that has a "length" key is written out in place; otherwise its value is the path
        // of a separate clip asset. An inline clip takes the controller's path as its own.
        if (file.Has(at + ".length")) {
            auto inlineClip = std::make_shared<AnimationClip>();
            if (std::string error = AnimationClip::Read(file, at, *inlineClip); !error.empty()) {
                return error;
            }
            inlineClip->Name = name;
            inlineClip->Path = c.Path;
            clip = std::move(inlineClip);
        } else {
            const std::string path = file.Text(at);
            if (!file.Ok()) {
                return file.Error();
            }
            if (std::string error = AnimationClip::Load(path, clip); !error.empty()) {
                // The clip's error is wrapped with this controller's path and key, so the message
                // also shows who asked for the clip.
                return fmt::format("{}: key \"{}\": {}", c.Path, at, error);
            }
        }
        c.ClipNames.push_back(name);
        // Curves of all clips are numbered in one run, so the offset has to be taken before the
        // count grows. Clips with 3 and 2 curves get offsets 0 and 3, and CurveCount ends at 5.
        c.CurveOffsets.push_back(c.CurveCount);
        c.CurveCount += clip->Curves.size();
        c.Clips.push_back(std::move(clip));
    }

    // Maps each curve slot to the first slot, over all clips, that has the same path. Clips with
    // paths (a, b) and (b, a) give 0, 1, 1, 0. It works because emplace leaves an existing entry
    // alone and returns it. The map's keys are views of text owned by the clips, which c.Clips
    // keeps alive.
    c.FirstSlotOfPath.resize(c.CurveCount);
    std::unordered_map<std::string_view, std::size_t> firstSlot;
    for (std::size_t k = 0; k < c.Clips.size(); ++k) {
        for (std::size_t i = 0; i < c.Clips[k]->Curves.size(); ++i) {
            const std::size_t slot = c.CurveOffsets[k] + i;
            c.FirstSlotOfPath[slot] = firstSlot.emplace(c.Clips[k]->Curves[i].Path, slot).first->second;
        }
    }

    for (const std::string& name : file.Keys("states")) {
        const std::string at = "states." + name;
        AnimatorStateDef state;
        state.Name = name;
        const std::string clip = file.Text(at + ".clip");
        const auto found = std::find(c.ClipNames.begin(), c.ClipNames.end(), clip);
        if (file.Ok() && found == c.ClipNames.end()) {
            file.Fail(at + ".clip", fmt::format("a clip named under \"clips\", found \"{}\"", clip));
        }
        // For an unknown clip this is one past the last index, but the Ok() check below returns
        // before the state is stored.
        state.Clip = static_cast<int>(found - c.ClipNames.begin());
        if (file.Has(at + ".speed")) {
            state.Speed = file.NumberIn(at + ".speed", -100.0f, 100.0f, "a playing speed from -100 to 100");
        }
        if (!file.Ok()) {
            return file.Error();
        }
        c.States.push_back(std::move(state));
    }
    if (c.States.empty()) {
        file.Fail("states", "at least one state");
        return file.Error();
    }
    // One list per state, sized once all states are known, since transitions index it by state.
    c.FromState.resize(c.States.size());
    c.DefaultState = StateByName(file, "defaultState", c);

    const std::size_t count = file.Count("transitions");
    for (std::size_t i = 0; i < count && file.Ok(); ++i) {
        const std::string at = fmt::format("transitions.{}", i);
        AnimatorTransition t;
        // "from": a list of state names, or ["any"].
        std::vector<int> from;
        // The word "any" is tested before state names, so a state with that name can't be listed
        // here. It may be mixed with names; the transition then goes into AnyState and into each
        // named state's list.
        bool any = false;
        const std::size_t fromCount = file.Count(at + ".from");
        for (std::size_t k = 0; k < fromCount && file.Ok(); ++k) {
            const std::string fromKey = fmt::format("{}.from.{}", at, k);
            if (file.Text(fromKey) == "any") {
                any = true;
            } else {
                from.push_back(StateByName(file, fromKey, c));
            }
        }
        if (file.Ok() && fromCount == 0) {
            file.Fail(at + ".from", "a list of state names, or [\"any\"]");
        }
        // Leaves before a -1 from an unknown state name can reach the FromState indexing below.
        // The error is returned after the loop.
        if (!file.Ok()) {
            break;
        }
        t.ToSelf = file.Has(at + ".toSelf") ? file.Flag(at + ".toSelf") : true;
        ParseTarget(file, at + ".to", c, t.To);
        if (file.Has(at + ".exitTime")) {
            t.HasExitTime = true;
            // At 0 the transition fires on entering the state, every frame if it leads back to it (an
            // attack that starts again for ever); past 100 plays of the clip it waits as long.
            t.ExitTime = file.Number(at + ".exitTime");
            if (file.Ok() && !(t.ExitTime > 0.0 && t.ExitTime <= 100.0)) {
                file.Fail(at + ".exitTime",
                          fmt::format("a normalised time above 0 and at most 100, found {}", t.ExitTime));
            }
        }
        const std::size_t conditions = file.Has(at + ".when") ? file.Count(at + ".when") : 0;
        for (std::size_t k = 0; k < conditions && file.Ok(); ++k) {
            TransitionCondition condition;
            ParseCondition(file, fmt::format("{}.when.{}", at, k), c, condition);
            t.Conditions.push_back(condition);
        }
        // "when" may be left out only if an exit time decides when the transition is due.
        if (file.Ok() && t.Conditions.empty() && !t.HasExitTime) {
            file.Fail(at + ".when", "at least one condition, or an \"exitTime\"");
        }
        if (!file.Ok()) {
            break;
        }
        // The transition is copied into every list it belongs to. Appending keeps file order
        // within each list, and that order is the order in which playback tries them.
        if (any) {
            c.AnyState.push_back(t);
        }
        for (int state : from) {
            c.FromState[static_cast<std::size_t>(state)].push_back(t);
        }
    }
    return file.Error();
}

std::string AnimatorController::Load(const std::string& path,
                                     std::shared_ptr<const AnimatorController>& out) {
    auto& cache = Cache();
    // Different spellings that resolve to the same path share one controller.
    const std::string resolved = ResolvedAssetPath(path);
    if (auto it = cache.find(resolved); it != cache.end()) {
        out = it->second;
        return {};
    }
    AssetFile file = AssetFile::Load(path);
    auto controller = std::make_shared<AnimatorController>();
    // A failed read is not cached and leaves out untouched, so a later call reads the file again.
    if (std::string error = Read(file, *controller); !error.empty()) {
        return error;
    }
    cache.emplace(resolved, controller);
    out = std::move(controller);
    return {};
}

// Controllers still held elsewhere stay alive through their shared pointers; the next Load of the
// same path builds a new, separate object.
void AnimatorController::ClearCache() {
    Cache().clear();
}

} // namespace ringside
