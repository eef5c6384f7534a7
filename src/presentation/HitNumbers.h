#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <string>
#include <vector>

namespace ringside {

class RectTransform;
class SceneObject;
class Transform;

// Damage numbers that pop at the struck fighter's body, besides the ones under the health bars:
// each is put on the interface where the main camera shows the body and follows the body on every
// frame while its own animation lifts and fades it (the number is gone after its second). While the
// punching machine stands in for the enemy, the enemy's numbers pop at its bag and drop away, so
// they never cover the machine's display above it.
class HitNumbers : public Component {
public:
    static HitNumbers* Instance;

    const SceneObject* NumberTemplate = nullptr; // a template holding a NumbersDin
    RectTransform* Layer = nullptr;              // a full-screen interface layer the numbers live in
    Transform* PlayerBody = nullptr;             // the points of the bodies the numbers pop from
    Transform* EnemyBody = nullptr;
    Transform* MachineBody = nullptr;       // the machine's bag; used while it is visible
    Vector3 Lift{0.0f, 0.35f, 0.0f};        // metres above the body point
    Vector3 MachineLift{0.0f, -0.1f, 0.0f}; // metres from the bag's centre
    Color OnEnemy, OnPlayer;                // the number's colour on each fighter
    // What the number covers, to keep it whole on the screen: interface units per character and of
    // its height at its largest (the pop), and how far its animation carries it up or down.
    float CharacterWidth = 100.0f;
    float Height = 150.0f;
    float Travel = 130.0f;

    void Show(const std::string& _text, bool _onPlayer);

protected:
    void OnCreate() override { Instance = this; }
    void OnDestroy() override;
    void OnFrame() override;

private:
    struct Shown {
        SceneObject* Holder; // the number's parent, placed over the body
        const Transform* Body;
        Vector3 Lift;
        Vector2 Half; // half the number's extent, interface units
        bool Down;    // its animation carries it down (the machine's) rather than up
    };
    void Place(const Shown& shown) const;

    std::vector<Shown> shown_;
};

} // namespace ringside
