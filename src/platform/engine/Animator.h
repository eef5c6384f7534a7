#pragma once

#include "platform/engine/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace ringside {

// Drives an object's animation from named parameters. Parameters are read when the animator
// advances (step 7 of the frame, by the scaled frame time times Speed). A trigger is a latched flag:
// firing it again before it is consumed has no extra effect.
class Animator : public CopyableComponent<Animator> {
public:
    float Speed = 1.0f;

    void SetInteger(std::string_view name, int value) { integers_[std::string(name)] = value; }
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
    float GetFloat(std::string_view name) const;
    void SetTrigger(std::string_view name) { triggers_[std::string(name)] = true; }
    void ResetTrigger(std::string_view name) { triggers_[std::string(name)] = false; }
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

    // Moves playback on by `seconds` and fires the events crossed. Without a controller there is
    // nothing to play.
    virtual void Advance(double seconds);

protected:
    // Calls the handlers registered for `name`, in registration order.
    void FireEvent(std::string_view name, int argument);

private:
    struct Handler {
        EventHandler Function;
        std::weak_ptr<const int> Owner;
        bool Owned = false;
    };
    std::multimap<std::string, Handler, std::less<>> handlers_;
    std::map<std::string, int, std::less<>> integers_;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, bool, std::less<>> triggers_;
};

} // namespace ringside
