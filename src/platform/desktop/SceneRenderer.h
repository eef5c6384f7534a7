#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>

namespace ringside {

class World;
class SceneObject;
class MeshBuilder;

// The shapes a renderer's mesh name can stand for. Every shape fills the unit cube around its object
// (scale it to size); a capsule keeps round ends however it is stretched.
enum class PrimitiveShape { Box, Sphere, Cylinder, Capsule, FighterBody };
// By keyword in the name, case-insensitive ("LeftGloveSphere" is a sphere); unknown names are boxes.
PrimitiveShape ShapeForMesh(std::string_view meshName);

// Draws the 3D view: the arena backdrop, every visible enabled renderer of the scene with its first
// material's "_Color" (translucent ones blended, back to front), soft blob shadows on the floor, all
// through the camera rig. OpenGL ES 3.0 subset only.
class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Needs a current GL context. Returns an empty string or what failed.
    std::string Init(bool gles);
    void Draw(World& world, int pixelWidth, int pixelHeight);

    // Camera world matrix: the deepest "Camera…" object under "CameraRig", or a default pose.
    static glm::mat4 CameraMatrix(World& world);
    // World matrix of an object: translation, rotation and scale of every ancestor.
    static glm::mat4 WorldMatrix(const SceneObject& object);

private:
    struct GpuMesh {
        std::uint32_t Vao = 0, Vbo = 0, Ibo = 0;
        int Count = 0;
    };
    GpuMesh Upload(const MeshBuilder& mesh);
    void Release(GpuMesh& mesh);
    void DrawMesh(const GpuMesh& mesh, const glm::mat4& model, glm::vec4 color, bool lit);
    void DrawShape(PrimitiveShape shape, const glm::mat4& parent, const SceneObject& object, glm::vec4 color);

    std::uint32_t program_ = 0;
    int uModel_ = -1, uNormal_ = -1, uViewProj_ = -1, uColor_ = -1, uLit_ = -1, uEye_ = -1, uLight_ = -1;
    GpuMesh arena_, rays_, box_, sphere_, cylinder_, capTop_, capBottom_, shadow_;
    bool ready_ = false;
};

} // namespace ringside
