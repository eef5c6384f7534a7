/*
 * Sets the velocity and the flag that ConsumeVelocityChange reads and clears.
 */
#include "platform/engine/RigidBody.h"

namespace ringside {

void RigidBody::SetVelocity(Vector3 velocity) {
    velocity_ = velocity;
    velocityChanged_ = true;
}

} // namespace ringside
