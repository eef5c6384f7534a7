#pragma once

#include "platform/desktop/MeshBuilder.h"
#include "platform/engine/Renderer.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace ringside {

class World;
class SceneObject;

// A light-ray beam: where it hangs (world metres) and its colour.
struct RayBeam {
    glm::vec3 Source{0.0f};
    glm::vec4 Color{1.0f};
    bool operator==(const RayBeam& other) const { return Source == other.Source && Color == other.Color; }
};

// Draws the 3D view: the arena backdrop, every visible enabled renderer of the scene with its first
// material's "_Color" (translucent ones blended, back to front), soft blob shadows on the floor, all
// through the scene's main camera (nothing but the clear colour without one). OpenGL ES 3.0 subset only.
class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Needs a current GL context. Returns an empty string or what failed.
    std::string Init(bool gles);
    void Draw(World& world, int pixelWidth, int pixelHeight);

    // World matrix of a camera's object without its scale: position and orientation only.
    static glm::mat4 CameraMatrix(const SceneObject& camera);
    // World matrix of an object: translation, rotation and scale of every ancestor.
    static glm::mat4 WorldMatrix(const SceneObject& object);
    // False only when the axis-aligned box lies wholly outside the view volume of viewProj (a GL clip
    // matrix); a box that may show any part of itself is kept.
    static bool BoxMayShow(const glm::mat4& viewProj, glm::vec3 min, glm::vec3 max);

private:
    // Everything is drawn in world coordinates: the arena and rays are built there once, and the
    // scene's models are placed on the CPU each frame into one stream, so a frame is a handful of
    // draw calls whatever the number of models.
    struct GpuMesh {
        std::uint32_t Vao = 0, Vbo = 0, Ibo = 0;
        int Count = 0;
    };
    // A part of the arena: its index range and bounds, skipped when out of view.
    struct Chunk {
        glm::vec3 Min{0.0f}, Max{0.0f};
        std::uint32_t First = 0, Count = 0;
    };
    struct Program {
        std::uint32_t Id = 0;
        int ViewProj = -1, Eye = -1, Light = -1;
    };
    GpuMesh Upload(const MeshBuilder& mesh, bool dynamic);
    void Release(GpuMesh& mesh);
    void Stream(GpuMesh& mesh, const MeshBuilder& data);
    void DrawRange(const GpuMesh& mesh, std::uint32_t first, std::uint32_t count);
    void DrawVisibleArena(const glm::mat4& viewProj);
    void PlaceShape(PrimitiveShape shape, const glm::mat4& parent, const SceneObject& object,
                    glm::vec4 color);
    int DetailFor(const glm::mat4& model) const;
    void Use(const Program& program, const glm::mat4& viewProj, glm::vec3 eye, glm::vec3 light);

    Program lit_, flat_;
    GpuMesh arena_, rays_, models_;
    std::vector<Chunk> chunks_;
    std::vector<std::uint32_t> arenaIndices_; // all chunks, in drawing order (nearest parts first)
    std::vector<std::uint32_t> visibleIndices_;
    std::vector<bool> chunkShown_;
    // Round shapes at kDetailLevels levels of detail, by slices around them (the finest last).
    static constexpr int kDetailLevels = 4;
    static constexpr int kDetailSlices[kDetailLevels] = {8, 12, 16, 20};
    MeshBuilder box_, shadow_;
    MeshBuilder sphere_[kDetailLevels], cylinder_[kDetailLevels], capTop_[kDetailLevels],
        capBottom_[kDetailLevels];
    glm::vec3 detailEye_{0.0f};
    float detailFocalPixels_ = 1.0f;
    MeshBuilder frame_;             // this frame's models and shadows, placed
    std::vector<RayBeam> rayBeams_; // what rays_ holds now
    bool ready_ = false;
};

} // namespace ringside
