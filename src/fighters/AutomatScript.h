#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <cstdint>

namespace ringside {

// The punching machine that replaces the enemy on bonus levels.
class AutomatScript : public Component {
public:
    // Shows or hides the machine.
    void EnableAutomat(bool _value);
    // A blow pushes the machine's bag.
    void Hit();
    // Mirrors the knock-out meter: fill and colour of the three segments and the total damage.
    void UpdateInfo(float _fill1, Color _color1, float _fill2, Color _color2, float _fill3, Color _color3,
                    std::int32_t _damage);
    // Counts the reading up; with _check, then compares it with the damage record.
    void RefillCurDamage(bool _check);

    std::int32_t ShownDamage = 0;
};

} // namespace ringside
