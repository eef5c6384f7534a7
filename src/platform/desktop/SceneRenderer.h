#pragma once

#include "platform/desktop/DrawCounter.h"
#include "platform/desktop/MeshBuilder.h"
#include "platform/desktop/ParticlePainter.h"
#include "platform/desktop/SceneLabelPainter.h"
#include "platform/engine/Renderer.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace ringside {

class World;
class SceneObject;

// Draws the 3D view: every visible enabled renderer of the scene with its first material's
// "_Color" (translucent ones blended, back to front; an additive "_TintColor" glows), soft blob
// shadows on the ground, light beams, all through the scene's main camera (nothing but the clear
// colour without one). OpenGL ES 3.0 subset only.
class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Needs a current GL context. Returns an empty string or what failed.
    std::string Init(bool gles);
    void Draw(World& world, int pixelWidth, int pixelHeight);
    // The particle bursts that live in the interface, drawn over it.
    void DrawInterfaceParticles(const World& world, int pixelWidth, int pixelHeight) {
        counter_.BeginPass(DrawCounter::Pass::Particles);
        particles_.DrawInterface(particleDraws_.Interface(), world, pixelWidth, pixelHeight, counter_);
        counter_.EndPass();
    }
    // What the frames ask of the GPU, once enabled (the frame benchmark); the interface counts its own.
    DrawCounter& Counter() { return counter_; }

    // World matrix of a camera's object without its scale: position and orientation only.
    static glm::mat4 CameraMatrix(const SceneObject& camera);
    // World matrix of an object: translation, rotation and scale of every ancestor.
    static glm::mat4 WorldMatrix(const SceneObject& object);
    // False only when the axis-aligned box lies wholly outside the view volume of viewProj (a GL clip
    // matrix); a box that may show any part of itself is kept.
    static bool BoxMayShow(const glm::mat4& viewProj, glm::vec3 min, glm::vec3 max);

private:
    // Static renderers are placed once, in world coordinates, into one mesh (crowd figures into one
    // instance list), in parts by parent object that are culled on their own. Moving models are
    // placed on the CPU each frame into one stream; crowd figures are culled one by one and drawn
    // instanced, one draw for the static ones and one for the moving ones, posed on the GPU from
    // their arm bones.
    struct GpuMesh {
        std::uint32_t Vao = 0, Vbo = 0, Ibo = 0;
        int Count = 0;
    };
    // Per-figure data of an instanced crowd figure (attribute layout in Init).
    struct Figure {
        float Model[16];
        std::uint8_t Skin[4], Shirt[4], Pants[4];
        float Arms[2][2][4]; // per arm: rotation (x, y, z, w), shoulder (x, y, z, 1; w 0 without the arm)
    };
    struct FigureBatch {
        std::uint32_t Vao = 0, Instances = 0;
        int Indices = 0; // of its figure mesh
        int Count = 0;
    };
    // A part of the static scene: its index range in the static mesh, its bounds.
    struct Chunk {
        glm::vec3 Min{0.0f}, Max{0.0f};
        std::uint32_t First = 0, Count = 0;
    };
    struct Program {
        std::uint32_t Id = 0;
        int ViewProj = -1, Eye = -1, Light = -1;
    };
    struct Beam {
        glm::mat4 Model{1.0f};
        glm::vec4 Color{1.0f};
        bool operator==(const Beam& other) const { return Model == other.Model && Color == other.Color; }
    };
    GpuMesh Upload(const MeshBuilder& mesh, bool dynamic);
    void Release(GpuMesh& mesh);
    void Stream(GpuMesh& mesh, const MeshBuilder& data);
    void DrawRange(const GpuMesh& mesh, std::uint32_t first, std::uint32_t count);
    FigureBatch MakeFigureBatch(const GpuMesh& mesh);
    void StreamFigures(FigureBatch& batch, const std::vector<Figure>& figures);
    void DrawFigures(const FigureBatch& batch);
    // True when the static renderers of this frame are the ones placed last time.
    bool StaticUnchanged() const;
    void PlaceStatic();
    // Brings the static parts and figures in view (their index and instance lists) up to date.
    void ShowVisibleStatic(const glm::mat4& viewProj);
    // boxFaces: the faces a box keeps (MeshBuilder's face bits).
    void PlaceShape(MeshBuilder& out, PrimitiveShape shape, const glm::mat4& parent,
                    const SceneObject& object, glm::vec4 color, bool finest,
                    unsigned boxFaces = MeshBuilder::kAllFaces);
    static Figure FigureOf(const Renderer& renderer, const glm::mat4& model);
    // The crowd figure's level of detail from this frame's eye: 0 the fine figure, 1 the coarse one.
    int FigureLevel(const glm::mat4& model) const;
    // The radius of a round shape's curve and how far from the eye it comes: a sphere's (alongY false)
    // or a cylinder's along its y axis.
    struct Round {
        float Radius, Distance;
    };
    Round RoundOf(const glm::mat4& model, bool alongY) const;
    int DetailFor(const glm::mat4& model, bool alongY) const;
    // A round mesh for a static part: the finest level, or finer where the part needs it.
    const MeshBuilder& StaticRound(const MeshBuilder* levels, const MeshBuilder* fine, const glm::mat4& model,
                                   bool alongY) const;
    void Use(const Program& program, const glm::mat4& viewProj, glm::vec3 eye, glm::vec3 light);

    Program lit_, flat_, crowd_;
    // Crowd figures by level of detail (FigureLevel), static and moving.
    GpuMesh static_, rays_, models_, figure_[2];
    FigureBatch staticFigures_[2], movingFigures_[2];
    std::vector<Chunk> chunks_;
    std::vector<std::uint32_t> staticIndices_; // all chunks, in drawing order (creation order)
    std::vector<std::uint32_t> visibleIndices_;
    std::vector<Figure> staticFigureList_, visibleFigures_[2], frameFigures_[2];
    std::vector<glm::vec3> staticFigureMin_, staticFigureMax_; // each static figure's world box
    std::vector<bool> chunkShown_;
    static constexpr std::uint8_t kFigureHidden = 255;
    std::vector<std::uint8_t> figureShown_; // each static figure's level in view, or kFigureHidden
    // The static renderers placed last, with their lifetime tokens (an address reused by a new
    // renderer is not taken for the old one), and this frame's.
    std::vector<const Renderer*> placed_, staticNow_;
    std::vector<std::weak_ptr<const int>> placedTokens_;
    glm::vec2 groundMin_{0.0f}, groundMax_{-1.0f}; // where static surfaces at y = 0 catch shadows
    // Round shapes at kDetailLevels levels of detail, by slices around them (the finest last).
    static constexpr int kDetailLevels = 4;
    static constexpr int kDetailSlices[kDetailLevels] = {8, 12, 16, 20};
    float detailSag_[kDetailLevels] =
        {}; // how far each level's edge strays inside its curve, per unit radius
    MeshBuilder box_, shadow_;
    MeshBuilder sphere_[kDetailLevels], cylinder_[kDetailLevels], tube_[kDetailLevels],
        capTop_[kDetailLevels],
        capBottom_[kDetailLevels]; // a tube is a cylinder without its flat ends
    // What is placed once is seen from every camera pose, and a large round part near the view (the
    // ring's logo) needs more: finer spheres and cylinders for those, by slices.
    static constexpr int kFineLevels = 2;
    static constexpr int kFineSlices[kFineLevels] = {32, 48};
    MeshBuilder sphereFine_[kFineLevels], cylinderFine_[kFineLevels];
    glm::vec3 detailEye_{0.0f};
    float detailFocalPixels_ = 1.0f;
    MeshBuilder frame_;       // this frame's models and shadows, placed
    std::vector<Beam> beams_; // what rays_ holds now
    std::vector<Beam> frameBeams_;
    ParticleDraws particleDraws_; // this frame's particles, gathered with the scene
    ParticlePainter particles_;
    SceneLabelPainter labels_; // the text of the scene, drawn last
    DrawCounter counter_;
    bool ready_ = false;
};

} // namespace ringside
