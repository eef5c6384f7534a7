#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace ringside {

struct MeshVertex {
    float Position[3];
    float Normal[3];
    std::uint8_t Rgba[4];
};

// Triangle lists on the CPU, counter-clockwise seen from outside, outward normals. Every Add call
// places its shape with a model matrix and tints it with one colour (r, g, b, a in [0, 1]).
class MeshBuilder {
public:
    std::vector<MeshVertex> Vertices;
    std::vector<std::uint32_t> Indices;

    // Faces of a box, by the axis they face.
    static constexpr unsigned kRight = 1, kLeft = 2, kTop = 4, kBottom = 8, kFront = 16, kBack = 32,
                              kAllFaces = 63;
    // Cube of side 1 centred on the origin; `faces` leaves out those hidden inside other parts.
    void AddBox(const glm::mat4& model, glm::vec4 color, unsigned faces = kAllFaces);
    // Sphere of diameter 1; yMin/yMax in [-1, 1] cut it (a hemisphere is 0..1).
    void AddSphere(const glm::mat4& model, glm::vec4 color, int slices = 16, int stacks = 10,
                   float yMin = -1.0f, float yMax = 1.0f);
    // Cylinder of diameter 1 and height 1 along y, centred on the origin, with flat ends unless
    // they are hidden anyway (a capsule's body, whose rounded caps cover them).
    void AddCylinder(const glm::mat4& model, glm::vec4 color, int slices = 16, bool ends = true);
    // Cone from a point at the origin opening toward -y: height 1, base diameter 1, no base cap.
    // The alpha runs from topAlpha at the tip to 0 at the base (light rays).
    void AddFadingCone(const glm::mat4& model, glm::vec3 color, float topAlpha, int slices = 24);
    // Flat disc in the xz plane, diameter 1, facing +y; alpha from centreAlpha to 0 at the rim (shadows).
    void AddFadingDisc(const glm::mat4& model, glm::vec3 color, float centreAlpha, int slices = 24);

    // Another mesh's triangles as they are (vertices and indices copied, indices shifted).
    void Append(const MeshBuilder& other);
    // Another mesh placed by a model matrix and tinted: positions by the matrix, normals by its
    // inverse transpose and not renormalised (the renderer normalises per pixel), colours multiplied
    // by tint. The same picture as drawing the other mesh with that matrix and tint as uniforms.
    void AppendPlaced(const MeshBuilder& other, const glm::mat4& model, glm::vec4 tint);
    // Empties the mesh, keeping its storage for the next frame.
    void Clear();

    // A cylinder of radius r from a to b.
    static glm::mat4 Between(glm::vec3 a, glm::vec3 b, float radius);

private:
    std::uint32_t Push(const glm::mat4& model, const glm::mat3& normalMatrix, glm::vec3 p, glm::vec3 n,
                       glm::vec4 color);
};

} // namespace ringside
