#pragma once

#include "platform/engine/AnimatorController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ringside {

// Drives an object's animation from named parameters. Parameters are read when the animator
// advances (step 7 of the frame, by the scaled frame time times Speed). A trigger is a latched flag:
// firing it again before it is consumed has no extra effect; the transition that uses it resets it.
//
// Playback: the controller's default state is entered on the first advance. Each advance first
// takes the transitions that hold (any-state ones first, then the current state's, in file order),
// then moves the clip on, taking an exit-time transition at the exact moment it becomes due and
// giving the rest of the time to the next state. Entering a state puts everything the previous
// clip animated back to its rest value (read when the animator first binds its targets) and fires
// the new clip's events at 0. An event at t fires once when playback goes from < t to >= t.
class Animator : public CopyableComponent<Animator> {
public:
    float Speed = 1.0f;
    // Raised at the end of every advance, once the pose is written: a listener may adjust the pose
    // (a reach correction, a hit reaction) and the next advance writes the clip's own values again.
    Event<> Posed;

    void SetInteger(std::string_view name, int value) {
        Parameter& p = Slot(name, ParameterKind::Integer);
        Count(p.Int != value);
        p.Int = value;
    }
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value) { SetFlag(Slot(name, ParameterKind::Bool), value); }
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value) {
        Parameter& p = Slot(name, ParameterKind::Float);
        Count(!(p.Float == value)); // 0 and -0 compare alike in every condition
        p.Float = value;
    }
    float GetFloat(std::string_view name) const;
    void SetTrigger(std::string_view name) { SetFlag(Slot(name, ParameterKind::Trigger), true); }
    void ResetTrigger(std::string_view name) { SetFlag(Slot(name, ParameterKind::Trigger), false); }
    bool IsTriggerSet(std::string_view name) const;

    // The interface convention of every animated thing: write "State", then fire "ChangeState".
    void ChangeState(int state) {
        SetInteger("State", state);
        SetTrigger("ChangeState");
    }

    // Animation events reach their receiver by method name through this table (no reflection).
    // The handler gets the event's integer argument (0 when the event has none). A handler whose
    // owner has been destroyed is skipped.
    using EventHandler = std::function<void(int argument)>;
    void AddEventHandler(std::string name, EventHandler handler, const Component* owner);

    // Playback restarts from the default state at the next advance. Parameters the controller
    // declares get its defaults unless they were already written.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    // Loads (cached by path) and sets the controller; returns the loader's error, or an empty text.
    std::string LoadController(const std::string& path);
    const AnimatorController* Controller() const { return controller_.get(); }

    // The state being played: -1 before the first advance or without a controller.
    int CurrentState() const { return state_; }
    std::string_view CurrentStateName() const;
    // Seconds of clip time since the current state was entered (not wrapped by loops).
    double StateTime() const { return time_; }

    // Targets are found by path at the first advance; call after changing the tree below.
    void Rebind() { boundTo_ = nullptr; }
    // Curves of the controller's clips whose path or component was not found ("clip: path").
    std::vector<std::string> UnboundCurves();

    // Moves playback on by `seconds` (already scaled: the world passes delta x Speed) and fires
    // the events crossed, in time order. Does nothing without a controller or while inactive.
    virtual void Advance(double seconds);

protected:
    // A copy makes room for its bindings as it is made, like SetController, not at its first advance.
    std::unique_ptr<Component> Clone() const override;
    // Calls the handlers registered for `name`, in registration order.
    void FireEvent(std::string_view name, int argument);

private:
    struct Handler {
        EventHandler Function;
        std::weak_ptr<const int> Owner;
        bool Owned = false;
    };
    struct Parameter {
        std::string Name;
        ParameterKind Kind = ParameterKind::Integer;
        int Int = 0;
        float Float = 0.0f;
        bool Flag = false;
    };
    struct Binding {
        ClipProperty Property = ClipProperty::Position;
        void* Target = nullptr; // Transform, CanvasGroup, Image or TextLabel by Property
        std::array<float, 4> Rest{};
        std::array<float, 4> Last{}; // the value sampled last, at appliedTime_ of appliedClip_
    };

    Parameter& Slot(std::string_view name, ParameterKind kind);
    const Parameter* Find(std::string_view name, ParameterKind kind) const;
    const Parameter& SlotOf(const TransitionCondition& condition) const {
        return parameters_[slotOf_[condition.Parameter]];
    }
    // Every write that changes what a condition could read is counted (see TransitionsIdle).
    void Count(bool changed) { changes_ += changed ? 1 : 0; }
    void SetFlag(Parameter& p, bool value) {
        Count(p.Flag != value);
        p.Flag = value;
    }

    void Bind();
    // The object a bound curve drives, or null when it drives nothing.
    static SceneObject* BoundObject(const Binding& binding);
    bool Holds(const AnimatorTransition& transition) const;
    // No transition that leaves the current state holds: none can be taken, now or at an exit time.
    bool TransitionsIdle() {
        return (idleInState_ == state_ && idleAtChanges_ == changes_) || CheckTransitionsIdle();
    }
    bool CheckTransitionsIdle();
    bool ExitReached(const AnimatorTransition& transition) const;
    int TargetOf(const TransitionTarget& target);
    const AnimatorTransition* ReadyTransition();
    void Take(const AnimatorTransition& transition);
    void Enter(int state);
    // Fires the current clip's events crossed between clip times `from` and `to`; false when a
    // handler made the animator inactive (playback then stops at that event).
    bool FireCrossed(double from, double to);
    void Apply();
    void Write(const Binding& binding, const std::array<float, 4>& value);
    double ClipLength() const;

    std::multimap<std::string, Handler, std::less<>> handlers_;
    std::vector<const EventHandler*> calls_; // reused snapshot of the handlers being called
    std::vector<Parameter> parameters_;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<std::size_t> slotOf_;     // controller parameter index -> parameters_ index
    std::vector<Binding> bindings_;       // one per curve of the controller's clips
    std::vector<std::uint32_t> segments_; // per curve too: where it was sampled last (see SampleAll)
    const SceneObject* boundTo_ = nullptr;
    // The clip and clip time whose values the bindings hold in Last: applying the same again (a
    // clip held at its end, a paused game) writes them without sampling.
    int appliedClip_ = -1;
    double appliedTime_ = 0.0;
    int state_ = -1;
    double time_ = 0.0;
    // The current state's clip, its index and its first curve slot, noted as the state is entered.
    const AnimationClip* clip_ = nullptr;
    int clipIndex_ = -1;
    std::size_t clipFirst_ = 0;
    // Conditions read only parameters, so their outcome holds while no parameter changes: the count
    // of changes and the state at which no transition of that state was found to hold.
    std::uint64_t changes_ = 0;
    std::uint64_t idleAtChanges_ = 0;
    int idleInState_ = -1;
    bool advancing_ = false;
};

} // namespace ringside
