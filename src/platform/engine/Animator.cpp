/*
 * Plays a controller's states on an object and its descendants. Advance is the driver: it binds
 * the clips' curves to their targets once, moves the clock from transition to transition, fires
 * the events the clock passes, then has Apply write the pose. Conditions are tested against
 * parameters_, which belongs to the animator and is reached from the controller's numbering
 * through slotOf_. Event handlers run in the middle of an advance and may set parameters or switch
 * the object off, so activity is checked again after each step that can fire events. Bindings hold
 * plain pointers along with the rest values that Enter puts back when a state is left.
 */
#include "platform/engine/Animator.h"

#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TextLabel.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace ringside {

namespace {
// Time comparisons allow this much, like the tweens: float times of assets and sums of 1/60 s
// frames land within it of the mark they mean.
constexpr double kEpsilon = 1e-6;
// Bounds the transitions one advance may take, so zero-length cycles cannot hang a frame.
constexpr int kMaxHops = 16;
// Bounds the loops of a looping clip fired by one advance.
constexpr double kMaxLoops = 1000.0;

// std::fmod(time, length) for a time of 0 or more and a length above 0, bit for bit, without its
// long division: fmod's result time - k * length (k whole) is exact, so one fused multiply-add
// with the right k gives it, and a result in [0, length) can only come from the right k.
double WrapLoop(double time, double length) {
    if (time < length) {
        return time >= 0.0 ? time : std::fmod(time, length);
    }
    const double wrapped = std::fma(-std::floor(time / length), length, time);
    return wrapped >= 0.0 && wrapped < length ? wrapped : std::fmod(time, length);
}

// "Body/Arm" looks for Body anywhere below the root, then for Arm anywhere below that. An empty
// path gives the root itself, and a name that is not found ends the walk with null.
SceneObject* FindByPath(SceneObject& root, std::string_view path) {
    SceneObject* at = &root;
    while (at && !path.empty()) {
        const std::size_t slash = path.find('/');
        at = at->FindDescendant(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at;
}
} // namespace

// Target carries no type of its own; Property tells what it points to. These casts, those in Write
// and the assignments in Bind have to agree for each property.
SceneObject* Animator::BoundObject(const Binding& binding) {
    if (!binding.Target) {
        return nullptr;
    }
    switch (binding.Property) {
    case ClipProperty::Position:
    case ClipProperty::Rotation:
    case ClipProperty::Scale:
        return &static_cast<Transform*>(binding.Target)->Owner();
    case ClipProperty::Alpha:
        return &static_cast<CanvasGroup*>(binding.Target)->Object();
    case ClipProperty::Tint:
        return &static_cast<Image*>(binding.Target)->Object();
    case ClipProperty::TextColor:
        return &static_cast<TextLabel*>(binding.Target)->Object();
    }
    return nullptr;
}

// Name and kind together identify a parameter, so a bool and a trigger of the same name are two
// separate entries.
const Animator::Parameter* Animator::Find(std::string_view name, ParameterKind kind) const {
    for (const Parameter& p : parameters_) {
        if (p.Kind == kind && p.Name == name) {
            return &p;
        }
    }
    return nullptr;
}

// Finds or adds. The reference holds only until another parameter is added, since the list may
// move as it grows; for anything longer-lived keep the index, as slotOf_ does.
Animator::Parameter& Animator::Slot(std::string_view name, ParameterKind kind) {
    if (const Parameter* p = Find(name, kind)) {
        return const_cast<Parameter&>(*p);
    }
    parameters_.push_back({std::string(name), kind});
    Count(true);
    return parameters_.back();
}

// An unknown name reads as 0 and is not added by asking. The getters below treat it the same way,
// with false or 0.
int Animator::GetInteger(std::string_view name) const {
    const Parameter* p = Find(name, ParameterKind::Integer);
    return p ? p->Int : 0;
}
bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = Find(name, ParameterKind::Bool);
    return p && p->Flag;
}
float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = Find(name, ParameterKind::Float);
    return p ? p->Float : 0.0f;
}
bool Animator::IsTriggerSet(std::string_view name) const {
    const Parameter* p = Find(name, ParameterKind::Trigger);
    return p && p->Flag;
}

// Several handlers may share a name. Owned is kept apart from the token because an empty weak
// pointer also counts as expired: without the flag, a handler registered without an owner would
// look like one whose owner is gone.
void Animator::AddEventHandler(std::string name, EventHandler handler, const Component* owner) {
    Handler entry{std::move(handler), {}, owner != nullptr};
    if (owner) {
        entry.Owner = owner->LifetimeToken();
    }
    handlers_.emplace(std::move(name), std::move(entry));
}

void Animator::FireEvent(std::string_view name, int argument) {
    // Handlers are never removed, so pointers into the table stay valid while handlers add more;
    // the snapshot lives in a reused list (entered again when a handler fires another event).
    const std::size_t base = calls_.size();
    auto [begin, end] = handlers_.equal_range(name);
    for (auto it = begin; it != end; ++it) {
        if (!it->second.Owned || !it->second.Owner.expired()) {
            calls_.push_back(&it->second.Function);
        }
    }
    // Goes by index because a nested FireEvent may grow calls_ and move it. Say this event has two
    // handlers, at 0 and 1, and the first fires an event with one: that call starts at base 2,
    // runs entry 2, shrinks the list back to two, and this loop goes on with entry 1.
    for (std::size_t i = base; i < calls_.size(); ++i) {
        (*calls_[i])(argument);
    }
    calls_.resize(base);
}

// Resets the playback but keeps parameters and event handlers, so values set before a controller
// arrives survive. Passing null leaves an animator that Advance ignores.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    slotOf_.clear();
    bindings_.clear();
    segments_.clear();
    boundTo_ = nullptr;
    appliedClip_ = -1;
    state_ = -1;
    time_ = 0.0;
    clip_ = nullptr;
    clipIndex_ = -1;
    Count(true); // the conditions to check are another controller's
    if (!controller_) {
        return;
    }
    // Bound at the first advance, which may come in a frame that makes nothing: room for the
    // bindings is made now, with the controller.
    bindings_.reserve(controller_->CurveCount);
    segments_.reserve(controller_->CurveCount);
    for (const AnimatorParameter& declared : controller_->Parameters) {
        // Asked before Slot, which adds the parameter and would make it look as if it had been
        // there. A value that was already set wins over the declared default.
        const bool existed = Find(declared.Name, declared.Kind) != nullptr;
        Parameter& p = Slot(declared.Name, declared.Kind);
        if (!existed) {
            // The one declared number fills all three forms, whatever the kind: a default of 1
            // gives the integer 1, the float 1 and a set flag.
            p.Int = static_cast<int>(declared.Default);
            p.Float = declared.Default;
            p.Flag = declared.Default != 0.0f;
        }
        // Entry i belongs to the controller's parameter i. An index stays right when parameters_
        // grows, where a pointer would not.
        slotOf_.push_back(static_cast<std::size_t>(&p - parameters_.data()));
    }
}

// Copying a vector does not promise to copy its spare capacity, so the copy gets its own room for
// the bindings up front.
std::unique_ptr<Component> Animator::Clone() const {
    std::unique_ptr<Component> copy = CopyableComponent<Animator>::Clone();
    if (controller_) {
        static_cast<Animator&>(*copy).bindings_.reserve(controller_->CurveCount);
        static_cast<Animator&>(*copy).segments_.reserve(controller_->CurveCount);
    }
    return copy;
}

// After an error the animator goes on with the controller it had.
std::string Animator::LoadController(const std::string& path) {
    std::shared_ptr<const AnimatorController> controller;
    std::string error = AnimatorController::Load(path, controller);
    if (error.empty()) {
        SetController(std::move(controller));
    }
    return error;
}

// Empty until the first advance has entered a state. The view points into the controller, so it
// should not be kept beyond a change of controller.
std::string_view Animator::CurrentStateName() const {
    if (!controller_ || state_ < 0) {
        return {};
    }
    return controller_->States[static_cast<std::size_t>(state_)].Name;
}

// Gives every curve of every clip a slot, clip after clip: if the first clip has 3 curves and the
// second 2, the second clip's curve 1 is in slot 4. The values found on the objects now become the
// rest pose, so what moved them before the binding counts as rest. Needs a controller.
void Animator::Bind() {
    boundTo_ = &Object();
    // Last is empty in the new bindings, so Apply must not take them for already sampled.
    appliedClip_ = -1;
    bindings_.assign(controller_->CurveCount, Binding{});
    segments_.assign(controller_->CurveCount, 0);
    for (std::size_t c = 0; c < controller_->Clips.size(); ++c) {
        const AnimationClip& clip = *controller_->Clips[c];
        for (std::size_t i = 0; i < clip.Curves.size(); ++i) {
            const ClipCurve& curve = clip.Curves[i];
            const std::size_t slot = controller_->CurveOffsets[c] + i;
            Binding& b = bindings_[slot];
            b.Property = curve.Property;
            // Clips animate the same objects: take the object an earlier curve of this path found.
            SceneObject* target = nullptr;
            if (slot < controller_->FirstSlotOfPath.size()) {
                // Just earlier slots are filled in by now; a curve that is the first of its path
                // refers to itself and has to search.
                if (const std::size_t first = controller_->FirstSlotOfPath[slot]; first < slot) {
                    target = BoundObject(bindings_[first]);
                }
            }
            // Also reached when the earlier curve found its object but not the component it
            // needed: its Target is null, so it cannot tell the object.
            if (!target) {
                target = FindByPath(Object(), curve.Path);
            }
            // The slot stays with a null Target, which Write skips, so one missing object does not
            // stop the rest of the clip.
            if (!target) {
                continue;
            }
            Transform& t = target->GetTransform();
            switch (curve.Property) {
            case ClipProperty::Position:
                b.Target = &t;
                b.Rest = {t.LocalPosition->x, t.LocalPosition->y, t.LocalPosition->z, 0.0f};
                break;
            case ClipProperty::Rotation:
                b.Target = &t;
                b.Rest = {t.LocalRotation->x, t.LocalRotation->y, t.LocalRotation->z, t.LocalRotation->w};
                break;
            case ClipProperty::Scale:
                b.Target = &t;
                b.Rest = {t.LocalScale->x, t.LocalScale->y, t.LocalScale->z, 0.0f};
                break;
            case ClipProperty::Alpha:
                // An object without the component counts as unbound as well; the same goes for the
                // image and the label below.
                if (auto* group = target->GetComponent<CanvasGroup>()) {
                    b.Target = group;
                    b.Rest = {group->Alpha(), 0.0f, 0.0f, 0.0f};
                }
                break;
            case ClipProperty::Tint:
                if (auto* image = target->GetComponent<Image>()) {
                    b.Target = image;
                    b.Rest = {image->Tint.r, image->Tint.g, image->Tint.b, image->Tint.a};
                }
                break;
            case ClipProperty::TextColor:
                if (auto* label = target->GetComponent<TextLabel>()) {
                    b.Target = label;
                    b.Rest = {label->TextColor.r, label->TextColor.g, label->TextColor.b, label->TextColor.a};
                }
                break;
            }
        }
    }
}

// Lists each curve without a target as "clip: path", whether the object or just its component is
// missing. It binds first if needed, which also fixes the rest pose at this moment.
std::vector<std::string> Animator::UnboundCurves() {
    std::vector<std::string> out;
    if (!controller_) {
        return out;
    }
    if (boundTo_ != &Object()) {
        Bind();
    }
    for (std::size_t c = 0; c < controller_->Clips.size(); ++c) {
        const AnimationClip& clip = *controller_->Clips[c];
        for (std::size_t i = 0; i < clip.Curves.size(); ++i) {
            if (!bindings_[controller_->CurveOffsets[c] + i].Target) {
                out.push_back(fmt::format("{}: {}", controller_->ClipNames[c], clip.Curves[i].Path));
            }
        }
    }
    return out;
}

// Needs an entered state: clip_ is null until Enter has set it.
double Animator::ClipLength() const {
    return clip_->Length;
}

// All conditions must be met, so a transition without conditions holds at once and depends on its
// exit time alone, if it has one.
bool Animator::Holds(const AnimatorTransition& transition) const {
    for (const TransitionCondition& c : transition.Conditions) {
        const Parameter& p = SlotOf(c);
        // Used by the number tests only; the flag tests read p.Flag and ignore it. Integers are
        // compared as floats, and Equals is exact.
        const float value = p.Kind == ParameterKind::Integer ? static_cast<float>(p.Int) : p.Float;
        bool ok = false;
        switch (c.Test) {
        case ConditionTest::Equals:
            ok = value == c.Value;
            break;
        case ConditionTest::NotEqual:
            ok = value != c.Value;
            break;
        case ConditionTest::Greater:
            ok = value > c.Value;
            break;
        case ConditionTest::Less:
            ok = value < c.Value;
            break;
        case ConditionTest::IsTrue:
        case ConditionTest::Trigger:
            ok = p.Flag;
            break;
        case ConditionTest::IsFalse:
            ok = !p.Flag;
            break;
        }
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Looks at conditions alone, not at exit times: a transition that holds but still waits for its
// exit time may fall due within the advance, so it must not count as idle. On success it notes the
// state and the change count for which the answer was found.
bool Animator::CheckTransitionsIdle() {
    for (const AnimatorTransition& t : controller_->AnyState) {
        if (Holds(t)) {
            return false;
        }
    }
    for (const AnimatorTransition& t : controller_->FromState[static_cast<std::size_t>(state_)]) {
        if (Holds(t)) {
            return false;
        }
    }
    idleInState_ = state_;
    idleAtChanges_ = changes_;
    return true;
}

bool Animator::ExitReached(const AnimatorTransition& transition) const {
    return !transition.HasExitTime || time_ >= transition.ExitTime * ClipLength() - kEpsilon;
}

// A target is either a fixed state or a choice made by an integer parameter, counted from the
// parameter's lowest value if it has a range. With Min 1 and three choices, the value 2 takes
// index 1, and 9 is clamped to the last, index 2. Choices needs at least one entry.
int Animator::TargetOf(const TransitionTarget& target) {
    if (target.SelectBy < 0) {
        return target.State;
    }
    const AnimatorParameter& declared = controller_->Parameters[static_cast<std::size_t>(target.SelectBy)];
    const int value = parameters_[slotOf_[static_cast<std::size_t>(target.SelectBy)]].Int;
    const int last = static_cast<int>(target.Choices.size()) - 1;
    const int index = std::clamp(value - (declared.HasRange ? declared.Min : 0), 0, last);
    return target.Choices[static_cast<std::size_t>(index)];
}

// Transitions from any state come before the state's own, and within a list the first match wins,
// so the order in the controller is the priority.
const AnimatorTransition* Animator::ReadyTransition() {
    for (const AnimatorTransition& t : controller_->AnyState) {
        // Without the comparison, an any-state transition whose condition stays true would restart
        // its own state over and over; ToSelf asks for just that.
        if (Holds(t) && ExitReached(t) && (t.ToSelf || TargetOf(t.To) != state_)) {
            return &t;
        }
    }
    for (const AnimatorTransition& t : controller_->FromState[static_cast<std::size_t>(state_)]) {
        if (Holds(t) && ExitReached(t)) {
            return &t;
        }
    }
    return nullptr;
}

void Animator::Take(const AnimatorTransition& transition) {
    const int target = TargetOf(transition.To);
    // Triggers are used up before Enter, because its event handlers may set the same trigger again
    // and that new request has to survive. Triggers that this transition does not test stay set.
    for (const TransitionCondition& c : transition.Conditions) {
        if (c.Test == ConditionTest::Trigger) {
            SetFlag(parameters_[slotOf_[c.Parameter]], false);
        }
    }
    Enter(target);
}

void Animator::Enter(int state) {
    // Puts the old clip's targets back to rest first, so a property that the new clip does not
    // drive does not stay stuck at its last animated value. The first state has nothing to put
    // back.
    if (state_ >= 0) {
        const auto clip =
            static_cast<std::size_t>(controller_->States[static_cast<std::size_t>(state_)].Clip);
        const std::size_t first = controller_->CurveOffsets[clip];
        for (std::size_t i = 0; i < controller_->Clips[clip]->Curves.size(); ++i) {
            Write(bindings_[first + i], bindings_[first + i].Rest);
        }
    }
    state_ = state;
    time_ = 0.0;
    // Set before any event is fired, so handlers already see the new state. clip_ is a plain
    // pointer; the controller keeps the clip alive.
    clipIndex_ = controller_->States[static_cast<std::size_t>(state)].Clip;
    clip_ = controller_->Clips[static_cast<std::size_t>(clipIndex_)].get();
    clipFirst_ = controller_->CurveOffsets[static_cast<std::size_t>(clipIndex_)];
    const auto& clip = *clip_;
    // Events at the very start are fired here because FireCrossed leaves out the start of its
    // window: from time 0, a mark at 0 would be missed.
    for (const ClipEvent& e : clip.Events) {
        if (e.Time > kEpsilon) {
            break;
        }
        FireEvent(e.Method, e.Argument);
        if (!IsActive()) {
            return;
        }
    }
}

// Returns false when a handler switched the animator off. In a looping 1-second clip with an event
// at 0.2, going from 0.9 to 1.3 looks at rounds 0 and 1: the mark at 0.2 is already past, the one
// at 1.2 fires.
bool Animator::FireCrossed(double from, double to) {
    const auto& clip = *clip_;
    if (clip.Events.empty() || to <= from) {
        return true;
    }
    const double length = clip.Length;
    // A mark at t counts as reached from t - epsilon; each one fires in the window (from, to].
    auto fire = [&](double base) {
        for (const ClipEvent& e : clip.Events) {
            const double at = base + e.Time - kEpsilon;
            if (at > to) {
                break;
            }
            if (at > from) {
                FireEvent(e.Method, e.Argument);
                if (!IsActive()) {
                    // Puts the clock back to the mark just fired, so the later marks are still
                    // ahead when the animator goes on, while this one is not fired again.
                    time_ = std::max(from, at);
                    return false;
                }
            }
        }
        return true;
    };
    // One pass without offset. The length check also keeps a looping clip of length 0 away from
    // the divisions below.
    if (!clip.Loop || length <= 0.0) {
        return fire(0.0);
    }
    const double first = std::floor((from + kEpsilon) / length);
    // The epsilon counts a round as begun just before its boundary, since an event at its time 0
    // already counts as reached there.
    const double last = std::min(std::floor((to + kEpsilon) / length), first + kMaxLoops);
    for (double k = first; k <= last; k += 1.0) {
        if (!fire(k * length)) {
            return false;
        }
    }
    return true;
}

// Alternates between taking a ready transition and running the clock to the next one due. Example
// at speed 1: a 1-second clip stands at 0.9 with an exit at its end, and 0.3 seconds come in. The
// clock runs 0.1, the transition is taken, and the remaining 0.2 play in the new state. Taking and
// running each use up a hop.
void Animator::Advance(double seconds) {
    if (!controller_ || advancing_ || !IsActive()) {
        return;
    }
    // Turns away a nested Advance from an event handler, which would move the clock under the
    // running loop.
    advancing_ = true;
    // Pointers bound for another object are of no use here, so the bindings are made anew unless
    // they belong to this one.
    if (boundTo_ != &Object()) {
        Bind();
    }
    bool active = true;
    if (state_ < 0) {
        Enter(controller_->DefaultState);
        active = IsActive();
    }
    // Time does not run backwards: a negative step counts as 0, but transitions are still checked.
    double left = std::max(0.0, seconds);
    for (int hop = 0; active && hop < kMaxHops; ++hop) {
        // Most advances: no condition holds, so nothing is taken now or falls due below.
        const bool idle = TransitionsIdle();
        if (const AnimatorTransition* ready = idle ? nullptr : ReadyTransition()) {
            Take(*ready);
            active = IsActive();
            continue;
        }
        const auto& stateDef = controller_->States[static_cast<std::size_t>(state_)];
        // A speed of 0 or less holds the clock still; no exit time can fall due then, as waiting
        // for it would divide by zero.
        const double speed = std::max(0.0f, stateDef.Speed);
        // The earliest exit-time transition that holds and falls due within this advance.
        double run = left;
        const AnimatorTransition* due = nullptr;
        auto consider = [&](const AnimatorTransition& t) {
            if (!t.HasExitTime || speed <= 0.0 || !Holds(t)) {
                return;
            }
            const double wait = (t.ExitTime * ClipLength() - time_) / speed;
            // Strictly less, so of two due at the same moment the first listed is kept. One that
            // falls due exactly at the end of the step is left for the next advance, where
            // ReadyTransition finds it.
            if (wait < run) {
                run = std::max(0.0, wait);
                due = &t;
            }
        };
        if (!idle) {
            for (const AnimatorTransition& t : controller_->AnyState) {
                consider(t);
            }
            for (const AnimatorTransition& t : controller_->FromState[static_cast<std::size_t>(state_)]) {
                consider(t);
            }
        }
        const double from = time_;
        time_ += run * speed;
        left -= run;
        // FireCrossed may have moved time_ back to the event that switched the animator off; the
        // rest of the step is then dropped.
        if (!clip_->Events.empty() && time_ > from && !FireCrossed(from, time_)) {
            active = false;
            break;
        }
        // With nothing due, the whole remaining step has been played.
        if (!due) {
            break;
        }
        // Handlers of the events just fired may have changed the parameters; ReadyTransition
        // checks again at the top of the loop.
    }
    // Runs after an early stop too, so the objects show the moment the clock stopped at. Event
    // handlers have run before this, when the new pose was not yet written.
    Apply();
    // Cleared before Posed is raised, so that an Advance called from there is not turned away.
    advancing_ = false;
    Posed.Raise();
}

void Animator::Apply() {
    const AnimationClip& clip = *clip_;
    // The wrapped or held time is for sampling only. time_ keeps counting, because exit times and
    // event rounds are measured on the full time.
    double t = time_;
    if (clip.Loop && clip.Length > 0.0) {
        t = WrapLoop(time_, clip.Length);
    } else if (t > clip.Length) {
        t = clip.Length;
    }
    const std::size_t first = clipFirst_;
    // The bindings still hold the values if neither clip nor clip time has changed, as for a
    // finished clip that does not loop.
    const bool same = appliedClip_ == clipIndex_ && appliedTime_ == t;
    appliedClip_ = clipIndex_;
    appliedTime_ = t;
    const std::size_t curves = clip.Curves.size();
    // Every curve's value at t, as another player of the clip left them or sampled now; none when
    // the bindings already hold them.
    const std::array<float, 4>* values = nullptr;
    if (!same) {
        // Matches exactly equal times only, so it helps animators that run in step. On a hit the
        // segment hints stay behind, which costs at most a search later.
        values = clip.Recent.Find(t);
        if (!values) {
            std::array<float, 4>* row = clip.Recent.Keep(t, curves);
            clip.SampleAll(t, segments_.data() + first, row);
            values = row;
        }
    }
    for (std::size_t i = 0; i < curves; ++i) {
        Binding& b = bindings_[first + i];
        if (values) {
            b.Last = values[i];
        }
        // Written even when nothing was sampled anew: Enter may have put the rest pose back, or
        // other code may have moved the object since.
        Write(b, b.Last);
    }
}

// The counterpart of the reading in Bind: the same property order within the four values, with
// those beyond a property's size ignored. Curves without a target are passed over.
void Animator::Write(const Binding& b, const std::array<float, 4>& v) {
    if (!b.Target) {
        return;
    }
    switch (b.Property) {
    case ClipProperty::Position:
        static_cast<Transform*>(b.Target)->LocalPosition = {v[0], v[1], v[2]};
        break;
    case ClipProperty::Rotation:
        static_cast<Transform*>(b.Target)->LocalRotation = {v[0], v[1], v[2], v[3]};
        break;
    case ClipProperty::Scale:
        static_cast<Transform*>(b.Target)->LocalScale = {v[0], v[1], v[2]};
        break;
    case ClipProperty::Alpha:
        static_cast<CanvasGroup*>(b.Target)->SetAlpha(v[0]);
        break;
    case ClipProperty::Tint:
        static_cast<Image*>(b.Target)->Tint = {v[0], v[1], v[2], v[3]};
        break;
    case ClipProperty::TextColor:
        static_cast<TextLabel*>(b.Target)->TextColor = {v[0], v[1], v[2], v[3]};
        break;
    }
}

} // namespace ringside
