/*
 * Lets a ReferenceMap fix ConnectedBody, the one pointer PhysicsJoint itself declares.
 */
#include "platform/engine/PhysicsJoint.h"

#include "platform/engine/RigidBody.h"

namespace ringside {

void PhysicsJoint::RemapReferences(const ReferenceMap& map) {
    map.Fix(ConnectedBody);
}

} // namespace ringside
