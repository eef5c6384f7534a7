#pragma once

#include <cmath>

namespace ringside {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vector2 a, Vector2 b) = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vector3 a, Vector3 b) = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
};

// Unit quaternion (w last). Rotations compose right to left: (a * b) applies b first.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    friend bool operator==(Quaternion a, Quaternion b) = default;
    friend Quaternion operator*(Quaternion a, Quaternion b);
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Vector3 Rotate(Vector3 v) const;

    // Euler angles in degrees, applied in the order Z, then X, then Y (roll, pitch, yaw),
    // the usual order for a character or camera rig that yaws about the vertical y axis.
    static Quaternion FromEuler(Vector3 degrees);
    // Inverse of FromEuler, each angle normalised to [0, 360).
    Vector3 ToEuler() const;
    // Normalised linear interpolation along the shorter arc.
    static Quaternion Nlerp(Quaternion a, Quaternion b, float t);
};

// Written out here because animation calls it for most of its samples. The dot products add their
// terms in pairs, (w w + x x) + (y y + z z), and a zero sum gives the identity, as glm's quaternion
// maths does, so the values are the same bits as composing glm's dot, mix and normalize.
inline Quaternion Quaternion::Nlerp(Quaternion a, Quaternion b, float t) {
    const auto dot = [](const Quaternion& p, const Quaternion& q) {
        return (p.w * q.w + p.x * q.x) + (p.y * q.y + p.z * q.z);
    };
    if (dot(a, b) < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    const float s = 1.0f - t;
    const Quaternion m{a.x * s + b.x * t, a.y * s + b.y * t, a.z * s + b.z * t, a.w * s + b.w * t};
    const float length = std::sqrt(dot(m, m));
    if (length <= 0.0f) {
        return {};
    }
    const float inverse = 1.0f / length;
    return {m.x * inverse, m.y * inverse, m.z * inverse, m.w * inverse};
}

// An affine placement as a 4 x 4 matrix, column-major (M[12..14] is the translation).
struct Matrix4 {
    float M[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Translation, then rotation, then scale: a point is scaled first.
    static Matrix4 Compose(Vector3 position, Quaternion rotation, Vector3 scale);
    friend Matrix4 operator*(const Matrix4& a, const Matrix4& b);
    Vector3 TransformPoint(Vector3 p) const;
    Vector3 Translation() const { return {M[12], M[13], M[14]}; }
    // False (and out untouched) when the matrix has no inverse.
    bool Invert(Matrix4& out) const;
};

// RGBA colour, components in [0, 1].
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    friend bool operator==(Color a, Color b) = default;
    static Color Lerp(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

} // namespace ringside
