/*
 * Does the rotation and matrix maths by converting to glm types, computing there and converting
 * back. Quaternions change component order on the way, while matrices are copied as they stand
 * because both sides are column-major. Angles are degrees outside and radians inside glm. No state
 * is kept between calls.
 */
#include "platform/engine/Math.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/euler_angles.hpp>

#include <cstring>

namespace ringside {
namespace {

glm::quat ToGlm(Quaternion q) {
    // glm's constructor takes w first, whereas Quaternion stores it last.
    return glm::quat(q.w, q.x, q.y, q.z);
}
Quaternion FromGlm(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
glm::mat4 ToGlm(const Matrix4& m) {
    return glm::make_mat4(m.M);
}
Matrix4 FromGlm(const glm::mat4& m) {
    Matrix4 out;
    std::memcpy(out.M, glm::value_ptr(m), sizeof(out.M));
    return out;
}

// Maps a finite angle to [0, 360): 725 gives 5, and -90 gives 270.
float Normalise360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) {
        d += 360.0f;
    }
    // fmod of a tiny negative value can round up to exactly 360.
    return d >= 360.0f ? 0.0f : d;
}

} // namespace

Quaternion operator*(Quaternion a, Quaternion b) {
    return FromGlm(ToGlm(a) * ToGlm(b));
}

Vector3 Quaternion::Rotate(Vector3 v) const {
    const glm::vec3 r = ToGlm(*this) * glm::vec3(v.x, v.y, v.z);
    return {r.x, r.y, r.z};
}

Quaternion Quaternion::FromEuler(Vector3 degrees) {
    // R = Ry * Rx * Rz: z is applied first, y last.
    const glm::mat4 m =
        glm::eulerAngleYXZ(glm::radians(degrees.y), glm::radians(degrees.x), glm::radians(degrees.z));
    return FromGlm(glm::normalize(glm::quat_cast(m)));
}

// The extracted pitch lies within -90 to 90 before normalising, so the angles can differ from
// those given to FromEuler while the rotation is the same: (120, 0, 0) comes back as about (60,
// 180, 180).
Vector3 Quaternion::ToEuler() const {
    float yaw = 0.0f;
    float pitch = 0.0f;
    float roll = 0.0f;
    glm::extractEulerAngleYXZ(glm::mat4_cast(ToGlm(*this)), yaw, pitch, roll);
    return {Normalise360(glm::degrees(pitch)), Normalise360(glm::degrees(yaw)),
            Normalise360(glm::degrees(roll))};
}

Matrix4 Matrix4::Compose(Vector3 position, Quaternion rotation, Vector3 scale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), {position.x, position.y, position.z});
    m = m * glm::mat4_cast(ToGlm(rotation));
    m = glm::scale(m, {scale.x, scale.y, scale.z});
    return FromGlm(m);
}

Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
    return FromGlm(ToGlm(a) * ToGlm(b));
}

Vector3 Matrix4::TransformPoint(Vector3 p) const {
    const glm::vec4 r = ToGlm(*this) * glm::vec4(p.x, p.y, p.z, 1.0f);
    return {r.x, r.y, r.z};
}

bool Matrix4::Invert(Matrix4& out) const {
    const glm::mat4 m = ToGlm(*this);
    // For an affine matrix the upper 3 x 3 decides: a scale of (1, 0, 1) gives determinant 0. Only
    // an exact 0 is refused.
    if (glm::determinant(glm::mat3(m)) == 0.0f) {
        return false;
    }
    out = FromGlm(glm::inverse(m));
    return true;
}

} // namespace ringside
