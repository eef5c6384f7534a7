/*
 * Builds indexed triangle meshes on the CPU by appending simple shapes to one growing pair of
 * vertex and index arrays. Each shape is generated at unit size in its own space, and Push moves
 * its vertices through the caller's model matrix, so size and place live in that matrix alone.
 * Indices count from the start of the whole array, which is why the shapes note where their
 * vertices begin before adding triangles. Triangles wind counter-clockwise seen from the side
 * their normals face, and a mirroring model matrix would reverse that. Finished meshes can be
 * merged into another builder, as they are or placed and tinted.
 */
#include "platform/desktop/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace ringside {
namespace {

constexpr float kPi = 3.14159265358979f;

std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The inverse transpose keeps normals perpendicular to surfaces that are scaled unevenly, where
// the model matrix itself would tilt them. The model's 3x3 part must be invertible.
glm::mat3 NormalMatrix(const glm::mat4& model) {
    return glm::transpose(glm::inverse(glm::mat3(model)));
}

} // namespace

// Returns the new vertex's index for use in triangles. The normal is rescaled to length 1 after
// the transform, so callers may pass one of another length; a zero normal becomes straight up
// rather than a division by zero.
std::uint32_t MeshBuilder::Push(const glm::mat4& model, const glm::mat3& normalMatrix, glm::vec3 p,
                                glm::vec3 n, glm::vec4 color) {
    const glm::vec3 wp = glm::vec3(model * glm::vec4(p, 1.0f));
    glm::vec3 wn = normalMatrix * n;
    const float len = glm::length(wn);
    wn = len > 0.0f ? wn / len : glm::vec3(0, 1, 0);
    MeshVertex v{
        {wp.x, wp.y, wp.z}, {wn.x, wn.y, wn.z}, {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)}};
    Vertices.push_back(v);
    return static_cast<std::uint32_t>(Vertices.size() - 1);
}

// The box is a unit cube centred on the origin. Bits 0 to 5 of the mask pick +X, -X, +Y, -Y, +Z
// and -Z, so a mask of 4 adds just the top. Faces don't share corners, since each corner needs a
// different normal per face.
void MeshBuilder::AddBox(const glm::mat4& model, glm::vec4 color, unsigned faces) {
    const glm::mat3 nm = NormalMatrix(model);
    // Each face: normal, and two axes spanning it so that (u x v) = normal (counter-clockwise outside).
    static const glm::vec3 kFaces[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (unsigned face = 0; face < 6; ++face) {
        if ((faces & (1u << face)) == 0) {
            continue;
        }
        const auto& f = kFaces[face];
        const glm::vec3 n = f[0], u = f[1], v = f[2];
        const glm::vec3 c = n * 0.5f;
        const std::uint32_t i0 = Push(model, nm, c - u * 0.5f - v * 0.5f, n, color);
        const std::uint32_t i1 = Push(model, nm, c + u * 0.5f - v * 0.5f, n, color);
        const std::uint32_t i2 = Push(model, nm, c + u * 0.5f + v * 0.5f, n, color);
        const std::uint32_t i3 = Push(model, nm, c - u * 0.5f + v * 0.5f, n, color);
        Indices.insert(Indices.end(), {i0, i1, i2, i0, i2, i3});
    }
}

// The sphere has radius 0.5, while yMin and yMax are heights on a sphere of radius 1: 0 and 1 give
// the upper half, left open at the cut. Rows are spaced evenly by latitude, not height. With 8
// slices and 4 stacks a full sphere takes 1 + 3 * 8 + 1 = 26 vertices and 48 triangles.
void MeshBuilder::AddSphere(const glm::mat4& model, glm::vec4 color, int slices, int stacks, float yMin,
                            float yMax) {
    const glm::mat3 nm = NormalMatrix(model);
    const float aMin = std::asin(std::clamp(yMin, -1.0f, 1.0f));
    const float aMax = std::asin(std::clamp(yMax, -1.0f, 1.0f));
    // Rows of `slices` vertices from aMin to aMax, the seam's last column being its first, and a pole
    // one vertex: a software rasteriser shades every vertex it is given, copies too.
    const bool southPole = yMin <= -1.0f, northPole = yMax >= 1.0f;
    std::vector<std::uint32_t> rowStart;
    for (int i = 0; i <= stacks; ++i) {
        rowStart.push_back(static_cast<std::uint32_t>(Vertices.size()));
        const bool pole = (i == 0 && southPole) || (i == stacks && northPole);
        const float lat = aMin + (aMax - aMin) * static_cast<float>(i) / static_cast<float>(stacks);
        for (int j = 0; j < (pole ? 1 : slices); ++j) {
            const float lon = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(slices);
            const glm::vec3 n{std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
            Push(model, nm, n * 0.5f, n, color);
        }
    }
    // Has to use the same pole test as the loop above, or the indices would run past a row that
    // holds a single vertex. The modulo brings column `slices` back to column 0.
    const auto at = [&](int i, int j) {
        const bool pole = (i == 0 && southPole) || (i == stacks && northPole);
        return rowStart[static_cast<std::size_t>(i)] + (pole ? 0u : static_cast<std::uint32_t>(j % slices));
    };
    // At a pole a quad is a single triangle (the other half would have no area).
    for (int i = 0; i < stacks; ++i) {
        for (int j = 0; j < slices; ++j) {
            const std::uint32_t a = at(i, j), b = at(i, j + 1), c = at(i + 1, j), d = at(i + 1, j + 1);
            if (!(i == 0 && southPole)) {
                Indices.insert(Indices.end(), {a, b, d});
            }
            if (!(i == stacks - 1 && northPole)) {
                Indices.insert(Indices.end(), {a, d, c});
            }
        }
    }
}

// Diameter and height are 1, centred on the origin. The side stores bottom and top vertices in
// pairs, and the seam column is stored twice, so j + 1 needs no wrapping.
void MeshBuilder::AddCylinder(const glm::mat4& model, glm::vec4 color, int slices, bool ends) {
    const glm::mat3 nm = NormalMatrix(model);
    const auto base = static_cast<std::uint32_t>(Vertices.size());
    for (int j = 0; j <= slices; ++j) {
        const float lon = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(slices);
        const glm::vec3 n{std::sin(lon), 0.0f, std::cos(lon)};
        Push(model, nm, n * 0.5f + glm::vec3(0, -0.5f, 0), n, color);
        Push(model, nm, n * 0.5f + glm::vec3(0, 0.5f, 0), n, color);
    }
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(slices); ++j) {
        const std::uint32_t a = base + 2 * j, b = a + 1, c = a + 2, d = a + 3;
        Indices.insert(Indices.end(), {a, c, d, a, d, b});
    }
    // The caps get their own rim vertices because their normals point along the axis while the
    // side's point outwards. The bottom cap swaps two indices to face down.
    for (int cap = 0; cap < (ends ? 2 : 0); ++cap) {
        const float y = cap == 0 ? 0.5f : -0.5f;
        const glm::vec3 n{0, cap == 0 ? 1.0f : -1.0f, 0};
        const std::uint32_t centre = Push(model, nm, {0, y, 0}, n, color);
        const auto ring = static_cast<std::uint32_t>(Vertices.size());
        for (int j = 0; j <= slices; ++j) {
            const float lon = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(slices);
            Push(model, nm, {0.5f * std::sin(lon), y, 0.5f * std::cos(lon)}, n, color);
        }
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(slices); ++j) {
            if (cap == 0) {
                Indices.insert(Indices.end(), {centre, ring + j, ring + j + 1});
            } else {
                Indices.insert(Indices.end(), {centre, ring + j + 1, ring + j});
            }
        }
    }
}

// The apex sits at the origin and the open base, of radius 0.5, at y = -1, where alpha reaches 0.
void MeshBuilder::AddFadingCone(const glm::mat4& model, glm::vec3 color, float topAlpha, int slices) {
    const glm::mat3 nm = NormalMatrix(model);
    const auto base = static_cast<std::uint32_t>(Vertices.size());
    for (int j = 0; j <= slices; ++j) {
        const float lon = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(slices);
        // Perpendicular to the slope, which runs 0.5 out for 1 down: 0.5 * 1 - 1 * 0.5 = 0. The
        // apex is repeated per column to carry each column's normal.
        const glm::vec3 n{std::sin(lon), 0.5f, std::cos(lon)};
        Push(model, nm, {0, 0, 0}, n, glm::vec4(color, topAlpha));
        Push(model, nm, {0.5f * std::sin(lon), -1.0f, 0.5f * std::cos(lon)}, n, glm::vec4(color, 0.0f));
    }
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(slices); ++j) {
        const std::uint32_t a = base + 2 * j, b = a + 1, c = a + 2, d = a + 3;
        Indices.insert(Indices.end(), {a, b, d, a, d, c});
    }
}

void MeshBuilder::AddFadingDisc(const glm::mat4& model, glm::vec3 color, float centreAlpha, int slices) {
    const glm::mat3 nm = NormalMatrix(model);
    const std::uint32_t centre = Push(model, nm, {0, 0, 0}, {0, 1, 0}, glm::vec4(color, centreAlpha));
    // A middle ring keeps the falloff soft instead of a linear cone.
    const auto ring = static_cast<std::uint32_t>(Vertices.size());
    for (int j = 0; j <= slices; ++j) {
        const float lon = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(slices);
        const glm::vec3 dir{std::sin(lon), 0, std::cos(lon)};
        // At 0.3 of the 0.5 radius a straight fade would leave 40% of the centre's alpha; this
        // ring holds 80%, so most of the drop falls in the outer band.
        Push(model, nm, dir * 0.3f, {0, 1, 0}, glm::vec4(color, centreAlpha * 0.8f));
        Push(model, nm, dir * 0.5f, {0, 1, 0}, glm::vec4(color, 0.0f));
    }
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(slices); ++j) {
        const std::uint32_t a = ring + 2 * j, b = a + 1, c = a + 2, d = a + 3;
        Indices.insert(Indices.end(), {centre, a, c, a, b, d, a, d, c});
    }
}

void MeshBuilder::Append(const MeshBuilder& other) {
    // Taken before the insert, as the copied indices must be shifted by the number of vertices
    // already present: with 10 there, index 3 becomes 13.
    const auto base = static_cast<std::uint32_t>(Vertices.size());
    Vertices.insert(Vertices.end(), other.Vertices.begin(), other.Vertices.end());
    Indices.reserve(Indices.size() + other.Indices.size());
    for (const std::uint32_t i : other.Indices) {
        Indices.push_back(base + i);
    }
}

// Transforms the copies and leaves the source unchanged, so one prebuilt mesh can be placed many
// times. The tint multiplies each channel, alpha included: a stored 200 with tint 0.5 becomes 100,
// and with tint 2 it stops at 255.
void MeshBuilder::AppendPlaced(const MeshBuilder& other, const glm::mat4& model, glm::vec4 tint) {
    const glm::mat3 nm = NormalMatrix(model);
    const auto base = static_cast<std::uint32_t>(Vertices.size());
    Vertices.reserve(Vertices.size() + other.Vertices.size());
    for (const MeshVertex& v : other.Vertices) {
        const glm::vec3 p = glm::vec3(model * glm::vec4(v.Position[0], v.Position[1], v.Position[2], 1.0f));
        const glm::vec3 n = nm * glm::vec3(v.Normal[0], v.Normal[1], v.Normal[2]);
        MeshVertex out{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {}};
        for (int c = 0; c < 4; ++c) {
            out.Rgba[c] = Byte(static_cast<float>(v.Rgba[c]) / 255.0f * tint[c]);
        }
        Vertices.push_back(out);
    }
    Indices.reserve(Indices.size() + other.Indices.size());
    for (const std::uint32_t i : other.Indices) {
        Indices.push_back(base + i);
    }
}

void MeshBuilder::Clear() {
    Vertices.clear();
    Indices.clear();
}

// Gives the model matrix that stretches a unit shape, such as AddCylinder's, from a to b. The
// cross axes are scaled by the diameter because the unit radius is 0.5. For a = (0, 0, 0) and b =
// (0, 2, 0) the centre is (0, 1, 0), and the local top at y = 0.5 lands on b.
glm::mat4 MeshBuilder::Between(glm::vec3 a, glm::vec3 b, float radius) {
    const glm::vec3 axis = b - a;
    const float length = glm::length(axis);
    const glm::vec3 y = length > 0.0f ? axis / length : glm::vec3(0, 1, 0);
    // A helper nearly parallel to the axis would make the cross product vanish, so steep axes use
    // X instead of Y.
    const glm::vec3 helper = std::abs(y.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 x = glm::normalize(glm::cross(helper, y));
    // This order keeps the basis right-handed, so the triangles' winding survives the transform.
    const glm::vec3 z = glm::cross(x, y);
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(x * (radius * 2.0f), 0);
    m[1] = glm::vec4(y * length, 0);
    m[2] = glm::vec4(z * (radius * 2.0f), 0);
    m[3] = glm::vec4((a + b) * 0.5f, 1);
    return m;
}

} // namespace ringside
