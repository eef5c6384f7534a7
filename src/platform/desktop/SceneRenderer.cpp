#include "platform/desktop/SceneRenderer.h"

#include "platform/desktop/GlApi.h"
#include "platform/desktop/MeshBuilder.h"
#include "platform/desktop/ShaderProgram.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Material.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace ringside {
namespace {

constexpr glm::vec3 kClearColor{0.035f, 0.04f, 0.07f};
constexpr float kPi = 3.14159265358979f;

const char* kVertexBody = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
void main() {
    vWorld = aPos;
    vNormal = aNormal;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Unlit, for the light rays and the shadows: the vertex colour as it is.
const char* kVertexFlat = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kFragmentFlat = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// Soft stylised shading: wrapped key light, sky/ground ambient, a gentle rim, and a pool of light on
// the ring that leaves the crowd in darker tones.
const char* kShading = R"(
uniform vec3 uEye;
uniform vec3 uLight;
vec3 shade(vec3 normal, vec3 world, vec3 color) {
    vec3 n = normalize(normal);
    vec3 v = normalize(uEye - world);
    float key = clamp((dot(n, uLight) + 0.35) / 1.35, 0.0, 1.0);
    vec3 ambient = mix(vec3(0.22, 0.2, 0.24), vec3(0.55, 0.58, 0.7), n.y * 0.5 + 0.5);
    float rim0 = 1.0 - clamp(dot(n, v), 0.0, 1.0);
    float rim = rim0 * rim0 * rim0;
    float pool = 1.0 - 0.55 * smoothstep(3.5, 9.0, length(world.xz));
    vec3 c = color * (ambient * 0.5 + key * vec3(1.0, 0.97, 0.92) * 0.62) * pool;
    return c + rim * 0.22 * vec3(0.75, 0.82, 1.0) * pool;
}
)";

const char* kFragmentBody = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(shade(vNormal, vWorld, vColor.rgb), vColor.a);
}
)";

// Crowd figures, instanced: the figure's parts in its own space, each arm turned about its
// shoulder by the figure's arm bones, then placed by the figure's model matrix. Shaded per vertex:
// a figure is a few pixels across and its triangles a pixel or two, where the same light per pixel
// looks the same and costs a software rasteriser twice the set-up of every triangle.
const char* kVertexCrowd = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aPart; // x: colour slot (0 skin, 1 shirt, 2 trousers), y: 0 body, 1 or 2 an arm
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iSkin;
layout(location = 8) in vec4 iShirt;
layout(location = 9) in vec4 iPants;
layout(location = 10) in vec4 iArm0Rot;
layout(location = 11) in vec4 iArm0Pos;
layout(location = 12) in vec4 iArm1Rot;
layout(location = 13) in vec4 iArm1Pos;
uniform mat4 uViewProj;
out vec4 vColor;
vec3 turn(vec4 q, vec3 v) {
    return v + 2.0 * cross(q.xyz, cross(q.xyz, v) + q.w * v);
}
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    int slot = int(aPart.x * 255.0 + 0.5);
    int part = int(aPart.y * 255.0 + 0.5);
    vec3 p = aPos;
    vec3 n = aNormal;
    if (part == 1) {
        p = iArm0Pos.xyz + turn(iArm0Rot, p) * iArm0Pos.w;
        n = turn(iArm0Rot, n);
    } else if (part == 2) {
        p = iArm1Pos.xyz + turn(iArm1Rot, p) * iArm1Pos.w;
        n = turn(iArm1Rot, n);
    }
    vec4 world = model * vec4(p, 1.0);
    vec4 color = slot == 0 ? iSkin : (slot == 1 ? iShirt : iPants);
    vColor = vec4(shade(mat3(model) * n, world.xyz, color.rgb), color.a);
    gl_Position = uViewProj * world;
}
)";

glm::mat4 Place(glm::vec3 position, glm::vec3 scale) {
    return glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
}

// Adds a part of the crowd figure, marking its vertices with their colour slot and arm.
void AddFigurePart(MeshBuilder& m, std::uint8_t slot, std::uint8_t arm, auto add) {
    const std::size_t from = m.Vertices.size();
    add();
    for (std::size_t i = from; i < m.Vertices.size(); ++i) {
        m.Vertices[i].Rgba[0] = slot;
        m.Vertices[i].Rgba[1] = arm;
        m.Vertices[i].Rgba[2] = 0;
        m.Vertices[i].Rgba[3] = 255;
    }
}

// A seated spectator facing +z, 1.12 m tall: trousers, torso and head in its own space, then
// each arm (a sleeve and a hand) hanging from its shoulder along -y. A few pixels wide at the
// stands' distance, so coarse round parts and box arms. The far one (coarse) has fewer sides to
// its round parts, and none of the faces a figure turned to the ring never shows: the trousers'
// seat and back, the sleeves' shoulder ends.
MeshBuilder FigureMesh(bool coarse) {
    constexpr std::uint8_t kSkin = 0, kShirt = 1, kPants = 2;
    const glm::vec4 white(1.0f);
    const int slices = coarse ? 6 : 8;
    MeshBuilder m;
    AddFigurePart(m, kPants, 0, [&] {
        m.AddBox(Place({0, 0.15f, 0.06f}, {0.4f, 0.3f, 0.38f}), white,
                 coarse ? MeshBuilder::kAllFaces & ~(MeshBuilder::kBottom | MeshBuilder::kBack)
                        : MeshBuilder::kAllFaces);
    });
    AddFigurePart(m, kShirt, 0, [&] {
        m.AddCylinder(Place({0, 0.55f, 0}, {0.42f, 0.5f, 0.28f}), white, slices);
    });
    AddFigurePart(m, kSkin, 0, [&] {
        m.AddSphere(Place({0, 0.97f, 0.01f}, {0.26f, 0.3f, 0.26f}), white, slices, coarse ? 4 : 5);
    });
    for (std::uint8_t arm : {1, 2}) {
        // The sleeve's end lies inside the hand and the hand's top inside the sleeve.
        AddFigurePart(m, kShirt, arm, [&] {
            m.AddBox(Place({0, -0.2f, 0}, {0.1f, 0.4f, 0.1f}), white,
                     MeshBuilder::kAllFaces & ~MeshBuilder::kBottom & ~(coarse ? MeshBuilder::kTop : 0u));
        });
        AddFigurePart(m, kSkin, arm, [&] {
            m.AddBox(Place({0, -0.43f, 0}, glm::vec3(0.1f)), white,
                     MeshBuilder::kAllFaces & ~MeshBuilder::kTop);
        });
    }
    return m;
}

// The world box around a shape placed by model: its unit cube, or a crowd figure with the reach of
// its arms.
void Bounds(const glm::mat4& model, bool figure, glm::vec3& lo, glm::vec3& hi) {
    const float reach = figure ? 1.3f : 1.0f;
    lo = glm::vec3(std::numeric_limits<float>::max());
    hi = glm::vec3(std::numeric_limits<float>::lowest());
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 c((corner & 1) ? reach : -reach, (corner & 2) ? reach : -reach,
                          (corner & 4) ? reach : -reach);
        const glm::vec3 local = figure ? c * 0.6f + glm::vec3(0, 0.6f, 0) : c * 0.5f;
        const glm::vec3 p(model * glm::vec4(local, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
}

// The faces of a box (placed by model) that lie wholly inside one of the solid boxes (given by the
// inverses of their matrices): no eye outside them can see those, so they are left out.
unsigned HiddenBoxFaces(const glm::mat4& model, const std::vector<glm::mat4>& solids, std::size_t self) {
    unsigned hidden = 0;
    for (unsigned face = 0; face < 6; ++face) {
        const int axis = static_cast<int>(face / 2);
        const float side = face % 2 == 0 ? 0.5f : -0.5f;
        for (std::size_t j = 0; j < solids.size() && (hidden & (1u << face)) == 0; ++j) {
            if (j == self) {
                continue;
            }
            bool inside = true;
            for (int corner = 0; corner < 4 && inside; ++corner) {
                glm::vec3 local(0.0f);
                local[axis] = side;
                local[(axis + 1) % 3] = (corner & 1) ? 0.5f : -0.5f;
                local[(axis + 2) % 3] = (corner & 2) ? 0.5f : -0.5f;
                const glm::vec3 there(solids[j] * model * glm::vec4(local, 1.0f));
                inside = std::max({std::abs(there.x), std::abs(there.y), std::abs(there.z)}) < 0.5f - 1e-4f;
            }
            if (inside) {
                hidden |= 1u << face;
            }
        }
    }
    return hidden;
}

glm::vec4 ColorOf(const Material* material, const char* property, glm::vec4 fallback) {
    if (material && material->HasColor(property)) {
        const Color c = material->GetColor(property);
        return {c.r, c.g, c.b, c.a};
    }
    return fallback;
}

void PutBytes(std::uint8_t out[4], glm::vec4 c) {
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<std::uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
    }
}

// Attributes 0-2 of the bound vertex array read position, normal and colour from the bound mesh buffer.
void BindMeshVertexLayout() {
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, Normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, Rgba)));
}

} // namespace

SceneRenderer::~SceneRenderer() {
    if (!ready_) {
        return;
    }
    for (GpuMesh* mesh : {&static_, &rays_, &models_, &figure_[0], &figure_[1]}) {
        Release(*mesh);
    }
    for (FigureBatch* batch :
         {&staticFigures_[0], &staticFigures_[1], &movingFigures_[0], &movingFigures_[1]}) {
        glDeleteBuffers(1, &batch->Instances);
        glDeleteVertexArrays(1, &batch->Vao);
    }
    glDeleteProgram(lit_.Id);
    glDeleteProgram(flat_.Id);
    glDeleteProgram(crowd_.Id);
}

SceneRenderer::GpuMesh SceneRenderer::Upload(const MeshBuilder& mesh, bool dynamic) {
    const GLenum usage = dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    GpuMesh gpu;
    glGenVertexArrays(1, &gpu.Vao);
    glBindVertexArray(gpu.Vao);
    glGenBuffers(1, &gpu.Vbo);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.Vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices.size() * sizeof(MeshVertex)),
                 mesh.Vertices.data(), usage);
    glGenBuffers(1, &gpu.Ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.Ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.Indices.size() * sizeof(std::uint32_t)), mesh.Indices.data(),
                 usage);
    BindMeshVertexLayout();
    glBindVertexArray(0);
    gpu.Count = static_cast<int>(mesh.Indices.size());
    return gpu;
}

void SceneRenderer::Release(GpuMesh& mesh) {
    glDeleteBuffers(1, &mesh.Vbo);
    glDeleteBuffers(1, &mesh.Ibo);
    glDeleteVertexArrays(1, &mesh.Vao);
    mesh = {};
}

void SceneRenderer::Stream(GpuMesh& mesh, const MeshBuilder& data) {
    // Fresh storage each frame (the driver may still be reading last frame's), never a wait.
    glBindVertexArray(mesh.Vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.Vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.Vertices.size() * sizeof(MeshVertex)),
                 data.Vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.Indices.size() * sizeof(std::uint32_t)), data.Indices.data(),
                 GL_STREAM_DRAW);
    mesh.Count = static_cast<int>(data.Indices.size());
}

void SceneRenderer::DrawRange(const GpuMesh& mesh, std::uint32_t first, std::uint32_t count) {
    if (count == 0) {
        return;
    }
    counter_.AddDraw(count);
    glBindVertexArray(mesh.Vao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(first) * sizeof(std::uint32_t)));
}

glm::mat4 SceneRenderer::WorldMatrix(const SceneObject& object) {
    // The transform's own cached matrix: drawn where physics and the game place it.
    return glm::make_mat4(object.GetTransform().WorldMatrix().M);
}

glm::mat4 SceneRenderer::CameraMatrix(const SceneObject& camera) {
    glm::mat4 m = WorldMatrix(camera);
    // A camera is not stretched by scale: keep only its position and orientation.
    for (int c = 0; c < 3; ++c) {
        const float len = glm::length(glm::vec3(m[c]));
        if (len > 0.0f) {
            m[c] /= len;
        }
    }
    return m;
}

SceneRenderer::Round SceneRenderer::RoundOf(const glm::mat4& model, bool alongY) const {
    // A sphere's curve has its largest radius; a cylinder's is its cross-section, whatever its length,
    // seen from the nearest point of its axis.
    const float x = glm::length(glm::vec3(model[0])), y = glm::length(glm::vec3(model[1])),
                z = glm::length(glm::vec3(model[2]));
    const glm::vec3 centre(model[3]);
    if (!alongY) {
        const float radius = 0.5f * std::max({x, y, z});
        return {radius, glm::length(centre - detailEye_) - radius};
    }
    const float radius = 0.5f * std::max(x, z);
    const glm::vec3 half = 0.5f * glm::vec3(model[1]);
    const float along = glm::dot(detailEye_ - centre, half) / std::max(glm::dot(half, half), 1e-12f);
    const glm::vec3 nearest = centre + std::clamp(along, -1.0f, 1.0f) * half;
    return {radius, glm::length(nearest - detailEye_) - radius};
}

int SceneRenderer::DetailFor(const glm::mat4& model, bool alongY) const {
    // Moving round shapes get the fewest slices whose silhouette strays from the true curve by no
    // more than half a pixel; within that a coarser mesh is not seen (the shading is smooth per
    // pixel), and a part drawn with many slices costs a software rasteriser dearly.
    const Round round = RoundOf(model, alongY);
    if (round.Distance <= 0.0f) {
        return kDetailLevels - 1;
    }
    const float pixels = round.Radius * detailFocalPixels_ / round.Distance;
    for (int level = 0; level < kDetailLevels - 1; ++level) {
        if (pixels * detailSag_[level] <= 0.5f) {
            return level;
        }
    }
    return kDetailLevels - 1;
}

const MeshBuilder& SceneRenderer::StaticRound(const MeshBuilder* levels, const MeshBuilder* fine,
                                              const glm::mat4& model, bool alongY) const {
    // A quarter-pixel rule, from the camera pose of the frame that places it: seen from every pose.
    const Round round = RoundOf(model, alongY);
    const float pixels = round.Radius * detailFocalPixels_ / std::max(round.Distance, 0.5f);
    const auto fits = [&](int slices) {
        return pixels * (1.0f - std::cos(kPi / static_cast<float>(slices))) <= 0.25f;
    };
    if (fits(kDetailSlices[kDetailLevels - 1])) {
        return levels[kDetailLevels - 1];
    }
    return fits(kFineSlices[0]) ? fine[0] : fine[1];
}

bool SceneRenderer::BoxMayShow(const glm::mat4& viewProj, glm::vec3 min, glm::vec3 max) {
    // The six clip planes of the matrix (w +- x, w +- y, w +- z >= 0 inside); a box is out when its
    // corner farthest along a plane's normal is still behind it.
    const glm::vec4 rowX(viewProj[0][0], viewProj[1][0], viewProj[2][0], viewProj[3][0]);
    const glm::vec4 rowY(viewProj[0][1], viewProj[1][1], viewProj[2][1], viewProj[3][1]);
    const glm::vec4 rowZ(viewProj[0][2], viewProj[1][2], viewProj[2][2], viewProj[3][2]);
    const glm::vec4 rowW(viewProj[0][3], viewProj[1][3], viewProj[2][3], viewProj[3][3]);
    for (const glm::vec4& plane :
         {rowW + rowX, rowW - rowX, rowW + rowY, rowW - rowY, rowW + rowZ, rowW - rowZ}) {
        const glm::vec3 far(plane.x >= 0 ? max.x : min.x, plane.y >= 0 ? max.y : min.y,
                            plane.z >= 0 ? max.z : min.z);
        if (glm::dot(glm::vec3(plane), far) + plane.w < 0.0f) {
            return false;
        }
    }
    return true;
}

void SceneRenderer::Use(const Program& program, const glm::mat4& viewProj, glm::vec3 eye, glm::vec3 light) {
    glUseProgram(program.Id);
    glUniformMatrix4fv(program.ViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    if (program.Eye >= 0) {
        glUniform3f(program.Eye, eye.x, eye.y, eye.z);
    }
    if (program.Light >= 0) {
        glUniform3f(program.Light, light.x, light.y, light.z);
    }
}

std::string SceneRenderer::Init(bool gles) {
    const std::string header = ShaderHeader(gles);
    auto link = [&](Program& program, const std::string& vertex, const std::string& fragment) -> std::string {
        std::string error =
            BuildShaderProgram(header, vertex.c_str(), fragment.c_str(), "shader", program.Id);
        if (!error.empty()) {
            return error;
        }
        program.ViewProj = glGetUniformLocation(program.Id, "uViewProj");
        program.Eye = glGetUniformLocation(program.Id, "uEye");
        program.Light = glGetUniformLocation(program.Id, "uLight");
        return {};
    };
    if (std::string error = link(lit_, kVertexBody, std::string(kShading) + kFragmentBody); !error.empty()) {
        return error;
    }
    if (std::string error = link(flat_, kVertexFlat, kFragmentFlat); !error.empty()) {
        return error;
    }
    if (std::string error = link(crowd_, std::string(kShading) + kVertexCrowd, kFragmentFlat);
        !error.empty()) {
        return error;
    }
    if (std::string error = labels_.Init(header); !error.empty()) {
        return error;
    }
    if (std::string error = particles_.Init(gles); !error.empty()) {
        return error;
    }

    static_ = Upload(MeshBuilder{}, true); // placed at the first frame, from the scene's static renderers
    rays_ = Upload(MeshBuilder{}, true);
    models_ = Upload(MeshBuilder{}, false);
    for (int level = 0; level < 2; ++level) {
        figure_[level] = Upload(FigureMesh(level == 1), false);
        staticFigures_[level] = MakeFigureBatch(figure_[level]);
        movingFigures_[level] = MakeFigureBatch(figure_[level]);
    }

    const glm::mat4 unit(1.0f);
    const glm::vec4 white(1.0f);
    box_.AddBox(unit, white);
    for (int level = 0; level < kDetailLevels; ++level) {
        const int slices = kDetailSlices[level];
        detailSag_[level] = 1.0f - std::cos(kPi / static_cast<float>(slices));
        sphere_[level].AddSphere(unit, white, slices, (slices * 12 + 10) / 20);
        cylinder_[level].AddCylinder(unit, white, slices);
        tube_[level].AddCylinder(unit, white, slices, false);
        capTop_[level].AddSphere(unit, white, slices, (slices * 6 + 10) / 20, 0.0f, 1.0f);
        capBottom_[level].AddSphere(unit, white, slices, (slices * 6 + 10) / 20, -1.0f, 0.0f);
    }
    for (int level = 0; level < kFineLevels; ++level) {
        const int slices = kFineSlices[level];
        sphereFine_[level].AddSphere(unit, white, slices, (slices * 12 + 10) / 20);
        cylinderFine_[level].AddCylinder(unit, white, slices);
    }
    shadow_.AddFadingDisc(unit, {0, 0, 0}, 1.0f, 28);
    ready_ = true;
    return {};
}

SceneRenderer::FigureBatch SceneRenderer::MakeFigureBatch(const GpuMesh& mesh) {
    FigureBatch batch;
    batch.Indices = mesh.Count;
    glGenVertexArrays(1, &batch.Vao);
    glBindVertexArray(batch.Vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.Vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.Ibo);
    BindMeshVertexLayout();

    glGenBuffers(1, &batch.Instances);
    glBindBuffer(GL_ARRAY_BUFFER, batch.Instances);
    const auto each = static_cast<GLsizei>(sizeof(Figure));
    auto perFigure = [&](GLuint location, GLint size, GLenum type, GLboolean normalized, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, type, normalized, each, reinterpret_cast<void*>(offset));
        glVertexAttribDivisor(location, 1);
    };
    for (GLuint column = 0; column < 4; ++column) {
        perFigure(3 + column, 4, GL_FLOAT, GL_FALSE, offsetof(Figure, Model) + column * 4 * sizeof(float));
    }
    perFigure(7, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Figure, Skin));
    perFigure(8, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Figure, Shirt));
    perFigure(9, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Figure, Pants));
    for (GLuint i = 0; i < 4; ++i) {
        perFigure(10 + i, 4, GL_FLOAT, GL_FALSE, offsetof(Figure, Arms) + i * 4 * sizeof(float));
    }
    glBindVertexArray(0);
    return batch;
}

void SceneRenderer::StreamFigures(FigureBatch& batch, const std::vector<Figure>& figures) {
    glBindBuffer(GL_ARRAY_BUFFER, batch.Instances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(figures.size() * sizeof(Figure)), figures.data(),
                 GL_STREAM_DRAW);
    batch.Count = static_cast<int>(figures.size());
}

void SceneRenderer::DrawFigures(const FigureBatch& batch) {
    if (batch.Count == 0) {
        return;
    }
    counter_.AddDraw(static_cast<std::size_t>(batch.Indices), static_cast<std::size_t>(batch.Count));
    glBindVertexArray(batch.Vao);
    glDrawElementsInstanced(GL_TRIANGLES, batch.Indices, GL_UNSIGNED_INT, nullptr, batch.Count);
}

SceneRenderer::Figure SceneRenderer::FigureOf(const Renderer& renderer, const glm::mat4& model) {
    Figure f{};
    std::memcpy(f.Model, glm::value_ptr(model), sizeof f.Model);
    auto slot = [&](std::size_t i) {
        const Material* m = i < renderer.SharedMaterials.size() ? renderer.SharedMaterials[i].get() : nullptr;
        return ColorOf(m, "_Color", glm::vec4(1.0f));
    };
    PutBytes(f.Skin, slot(0));
    PutBytes(f.Shirt, slot(1));
    PutBytes(f.Pants, slot(2));
    // The arm bones: the object's first two children; a missing one leaves no arm.
    const auto& bones = renderer.Object().Children();
    for (std::size_t arm = 0; arm < 2; ++arm) {
        float* rotation = f.Arms[arm][0];
        float* shoulder = f.Arms[arm][1];
        rotation[3] = 1.0f;
        if (arm < bones.size()) {
            const Transform& b = bones[arm]->GetTransform();
            rotation[0] = b.LocalRotation->x;
            rotation[1] = b.LocalRotation->y;
            rotation[2] = b.LocalRotation->z;
            rotation[3] = b.LocalRotation->w;
            shoulder[0] = b.LocalPosition->x;
            shoulder[1] = b.LocalPosition->y;
            shoulder[2] = b.LocalPosition->z;
            shoulder[3] = 1.0f;
        }
    }
    return f;
}

int SceneRenderer::FigureLevel(const glm::mat4& model) const {
    // The head's radius on screen: up to 12 pixels the coarse head's outline strays from a circle by
    // under 1.6 pixels (the fine one's by 0.9), which does not show in a crowd.
    constexpr float kCoarseHeadPixels = 12.0f;
    const glm::vec3 head(model * glm::vec4(0.0f, 0.97f, 0.01f, 1.0f));
    const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                  glm::length(glm::vec3(model[2]))});
    const float distance = std::max(glm::length(head - detailEye_), 1e-3f);
    return 0.15f * scale * detailFocalPixels_ / distance <= kCoarseHeadPixels ? 1 : 0;
}

bool SceneRenderer::StaticUnchanged() const {
    if (staticNow_.size() != placed_.size()) {
        return false;
    }
    for (std::size_t i = 0; i < placed_.size(); ++i) {
        if (staticNow_[i] != placed_[i] || placedTokens_[i].expired()) {
            return false;
        }
    }
    return true;
}

void SceneRenderer::PlaceStatic() {
    // One part per parent object, in the order the parents first appear (the builders' creation
    // order, nearest parts first so the depth test spares the shading of what they hide). Within a
    // part the smaller shapes come first: they mostly lie in front of the larger ones (a decal on
    // the surface under it, ropes and posts before the floor they stand on).
    struct Part {
        const SceneObject* Parent;
        MeshBuilder Mesh;
        glm::vec3 Min{std::numeric_limits<float>::max()}, Max{std::numeric_limits<float>::lowest()};
    };
    std::vector<Part> parts;
    staticFigureList_.clear();
    staticFigureMin_.clear();
    staticFigureMax_.clear();
    groundMin_ = glm::vec2(std::numeric_limits<float>::max());
    groundMax_ = glm::vec2(std::numeric_limits<float>::lowest());
    // The opaque boxes: a face inside one of them is never seen (the ring's skirt under its canvas).
    std::vector<glm::mat4> solids;
    std::vector<const Renderer*> solidOwners;
    for (const Renderer* r : staticNow_) {
        const Material* material = r->SharedMaterials.empty() ? nullptr : r->SharedMaterials.front().get();
        if (r->Shape == PrimitiveShape::Box && ColorOf(material, "_Color", glm::vec4(1.0f)).a >= 0.999f) {
            solids.push_back(glm::inverse(WorldMatrix(r->Object())));
            solidOwners.push_back(r);
        }
    }
    struct Placing {
        const Renderer* Source;
        std::size_t Part;
        float Volume;
    };
    std::vector<Placing> order;
    for (const Renderer* r : staticNow_) {
        const SceneObject& object = r->Object();
        auto part = std::find_if(parts.begin(), parts.end(),
                                 [&](const Part& p) { return p.Parent == object.Parent(); });
        if (part == parts.end()) {
            parts.push_back({object.Parent(), {}});
            part = parts.end() - 1;
        }
        const float volume = std::abs(glm::determinant(glm::mat3(WorldMatrix(object))));
        order.push_back({r, static_cast<std::size_t>(part - parts.begin()), volume});
    }
    std::stable_sort(order.begin(), order.end(), [](const Placing& a, const Placing& b) {
        return a.Part != b.Part ? a.Part < b.Part : a.Volume < b.Volume;
    });
    for (const Placing& placing : order) {
        const Renderer* r = placing.Source;
        const SceneObject& object = r->Object();
        Part* part = &parts[placing.Part];
        const glm::mat4 parent = object.Parent() ? WorldMatrix(*object.Parent()) : glm::mat4(1.0f);
        const glm::mat4 model = WorldMatrix(object);
        glm::vec3 lo, hi;
        Bounds(model, r->Shape == PrimitiveShape::CrowdFigure, lo, hi);
        if (r->Shape == PrimitiveShape::CrowdFigure) {
            // Culled one by one: a stand's stretch is wide and mostly out of a portrait view.
            staticFigureList_.push_back(FigureOf(*r, model));
            staticFigureMin_.push_back(lo);
            staticFigureMax_.push_back(hi);
            continue;
        }
        part->Min = glm::min(part->Min, lo);
        part->Max = glm::max(part->Max, hi);
        const Material* material = r->SharedMaterials.empty() ? nullptr : r->SharedMaterials.front().get();
        unsigned faces = MeshBuilder::kAllFaces;
        if (r->Shape == PrimitiveShape::Box) {
            const auto self = static_cast<std::size_t>(std::find(solidOwners.begin(), solidOwners.end(), r) -
                                                       solidOwners.begin());
            faces &= ~HiddenBoxFaces(model, solids, self);
        }
        PlaceShape(part->Mesh, r->Shape, parent, object, ColorOf(material, "_Color", glm::vec4(1.0f)), true,
                   faces);
        if (std::abs(hi.y) < 0.01f) { // a surface at ground level catches the blob shadows
            groundMin_ = glm::min(groundMin_, glm::vec2(lo.x, lo.z));
            groundMax_ = glm::max(groundMax_, glm::vec2(hi.x, hi.z));
        }
    }
    MeshBuilder all;
    chunks_.clear();
    for (const Part& part : parts) {
        Chunk chunk;
        chunk.Min = part.Min;
        chunk.Max = part.Max;
        chunk.First = static_cast<std::uint32_t>(all.Indices.size());
        chunk.Count = static_cast<std::uint32_t>(part.Mesh.Indices.size());
        all.Append(part.Mesh);
        chunks_.push_back(chunk);
    }
    staticIndices_ = all.Indices;
    glBindVertexArray(static_.Vao);
    glBindBuffer(GL_ARRAY_BUFFER, static_.Vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.Vertices.size() * sizeof(MeshVertex)),
                 all.Vertices.data(), GL_STATIC_DRAW);
    chunkShown_.assign(chunks_.size(), false);
    figureShown_.assign(staticFigureList_.size(), kFigureHidden);
    visibleIndices_.clear();
    static_.Count = 0;
    for (int level = 0; level < 2; ++level) {
        visibleFigures_[level].clear();
        staticFigures_[level].Count = 0;
    }

    placed_ = staticNow_;
    placedTokens_.clear();
    for (const Renderer* r : placed_) {
        placedTokens_.push_back(r->LifetimeToken());
    }
}

void SceneRenderer::ShowVisibleStatic(const glm::mat4& viewProj) {
    bool changed = false;
    for (std::size_t i = 0; i < chunks_.size(); ++i) {
        const bool shown = BoxMayShow(viewProj, chunks_[i].Min, chunks_[i].Max);
        changed = changed || shown != chunkShown_[i];
        chunkShown_[i] = shown;
    }
    if (changed) {
        // The camera has turned another part in or out of view: rewrite the list of what shows.
        visibleIndices_.clear();
        for (std::size_t i = 0; i < chunks_.size(); ++i) {
            if (chunkShown_[i]) {
                const auto from = staticIndices_.begin() + chunks_[i].First;
                visibleIndices_.insert(visibleIndices_.end(), from, from + chunks_[i].Count);
            }
        }
        glBindVertexArray(static_.Vao);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(visibleIndices_.size() * sizeof(std::uint32_t)),
                     visibleIndices_.data(), GL_DYNAMIC_DRAW);
        static_.Count = static_cast<int>(visibleIndices_.size());
    }
    bool figuresChanged = false;
    for (std::size_t i = 0; i < staticFigureList_.size(); ++i) {
        const std::uint8_t shown =
            BoxMayShow(viewProj, staticFigureMin_[i], staticFigureMax_[i])
                ? static_cast<std::uint8_t>(FigureLevel(glm::make_mat4(staticFigureList_[i].Model)))
                : kFigureHidden;
        figuresChanged = figuresChanged || shown != figureShown_[i];
        figureShown_[i] = shown;
    }
    if (figuresChanged) {
        for (int level = 0; level < 2; ++level) {
            visibleFigures_[level].clear();
            for (std::size_t i = 0; i < staticFigureList_.size(); ++i) {
                if (figureShown_[i] == level) {
                    visibleFigures_[level].push_back(staticFigureList_[i]);
                }
            }
            glBindBuffer(GL_ARRAY_BUFFER, staticFigures_[level].Instances);
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(visibleFigures_[level].size() * sizeof(Figure)),
                         visibleFigures_[level].data(), GL_DYNAMIC_DRAW);
            staticFigures_[level].Count = static_cast<int>(visibleFigures_[level].size());
        }
    }
}

void SceneRenderer::PlaceShape(MeshBuilder& out, PrimitiveShape shape, const glm::mat4& parent,
                               const SceneObject& object, glm::vec4 color, bool finest, unsigned boxFaces) {
    const Transform& t = object.GetTransform();
    const glm::quat q(t.LocalRotation->w, t.LocalRotation->x, t.LocalRotation->y, t.LocalRotation->z);
    const glm::mat4 frame =
        parent *
        glm::translate(glm::mat4(1.0f), {t.LocalPosition->x, t.LocalPosition->y, t.LocalPosition->z}) *
        glm::mat4_cast(q);
    const glm::vec3 s{t.LocalScale->x, t.LocalScale->y, t.LocalScale->z};
    // What is placed once is seen from every camera pose: at its finest.
    auto detail = [&](const glm::mat4& m, bool alongY = false) {
        return finest ? kDetailLevels - 1 : DetailFor(m, alongY);
    };
    auto capsule = [&](glm::vec3 centre, glm::vec3 size, glm::vec4 c) {
        const float r = 0.5f * std::min(size.x, size.z);
        const float body = std::max(size.y - 2.0f * r, 0.0f);
        const glm::mat4 m = frame * Place(centre, {size.x, body, size.z});
        const glm::mat4 top =
            frame * Place(centre + glm::vec3(0, body * 0.5f, 0), {size.x, 2.0f * r, size.z});
        const glm::mat4 bottom =
            frame * Place(centre - glm::vec3(0, body * 0.5f, 0), {size.x, 2.0f * r, size.z});
        // One level for the three pieces, so their rims meet without a seam. The body's flat ends
        // lie inside the caps and are left out.
        const int level = std::max({detail(top), detail(bottom), body > 0.0f ? detail(m, true) : 0});
        if (body > 0.0f) {
            out.AppendPlaced(tube_[level], m, c);
        }
        out.AppendPlaced(capTop_[level], top, c);
        out.AppendPlaced(capBottom_[level], bottom, c);
    };
    switch (shape) {
    case PrimitiveShape::Box:
        if (boxFaces == MeshBuilder::kAllFaces) {
            out.AppendPlaced(box_, frame * Place({}, s), color);
        } else {
            MeshBuilder some;
            some.AddBox(glm::mat4(1.0f), glm::vec4(1.0f), boxFaces);
            out.AppendPlaced(some, frame * Place({}, s), color);
        }
        break;
    case PrimitiveShape::Sphere: {
        const glm::mat4 m = frame * Place({}, s);
        out.AppendPlaced(finest ? StaticRound(sphere_, sphereFine_, m, false) : sphere_[detail(m)], m, color);
        break;
    }
    case PrimitiveShape::Cylinder: {
        const glm::mat4 m = frame * Place({}, s);
        out.AppendPlaced(finest ? StaticRound(cylinder_, cylinderFine_, m, true) : cylinder_[detail(m, true)],
                         m, color);
        break;
    }
    case PrimitiveShape::Capsule:
        capsule({}, s, color);
        break;
    case PrimitiveShape::FighterBody: {
        // A stand-in boxer standing on its origin and facing +z: torso, head and two gloves.
        capsule(glm::vec3(0, 0.78f, 0) * s, glm::vec3(0.62f, 1.56f, 0.46f) * s, color);
        const glm::vec4 skin(0.93f, 0.76f, 0.62f, color.a);
        const glm::mat4 head =
            frame * Place(glm::vec3(0, 1.76f, 0.02f) * s, glm::vec3(0.4f, 0.44f, 0.4f) * s);
        out.AppendPlaced(sphere_[detail(head)], head, skin);
        for (float side : {-1.0f, 1.0f}) {
            const glm::mat4 glove =
                frame * Place(glm::vec3(side * 0.24f, 1.3f, 0.36f) * s, glm::vec3(0.3f) * s);
            out.AppendPlaced(sphere_[detail(glove)], glove, color);
        }
        break;
    }
    case PrimitiveShape::CrowdFigure: // instanced
    case PrimitiveShape::LightBeam:   // with the rays
        break;
    }
}

void SceneRenderer::Draw(World& world, int pixelWidth, int pixelHeight) {
    glViewport(0, 0, pixelWidth, pixelHeight);
    glClearColor(kClearColor.r, kClearColor.g, kClearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Gathered first: the interface's bursts are drawn after the interface even without a main camera.
    particleDraws_.Collect(world);
    const Camera* main = Camera::MainOf(world);
    if (!ready_ || !main) {
        return;
    }
    const glm::mat4 camera = CameraMatrix(main->Object());
    // The scene's coordinates are left-handed (+z is forward, +x is to the right), GL's are right-handed:
    // mirror z in view space, which also flips the winding of front faces.
    const glm::mat4 view = glm::scale(glm::mat4(1.0f), {1, 1, -1}) * glm::inverse(camera);
    const float aspect = static_cast<float>(pixelWidth) / static_cast<float>(std::max(pixelHeight, 1));
    const float vertical = main->VerticalFieldOfView(aspect);
    const glm::mat4 projection = glm::perspective(vertical, aspect, 0.05f, 120.0f);
    const glm::mat4 viewProj = projection * view;
    const glm::vec3 eye(camera[3]);
    detailEye_ = eye;
    detailFocalPixels_ = 0.5f * static_cast<float>(pixelHeight) / std::tan(vertical * 0.5f);

    struct Item {
        const Renderer* Source;
        glm::mat4 Parent;
        glm::vec4 Color;
        float Depth;
    };
    std::vector<Item> opaque, translucent, glowing;
    struct Shadow {
        glm::vec3 Position;
        float Radius;
        float Alpha;
    };
    std::vector<Shadow> shadows;
    staticNow_.clear();
    frameFigures_[0].clear();
    frameFigures_[1].clear();
    frameBeams_.clear();
    // The world's list of active renderers (enabled, on visible objects), in creation order.
    for (Renderer* r : world.ActiveComponents<Renderer>()) {
        const SceneObject& object = r->Object();
        if (r->Static) {
            staticNow_.push_back(r);
            continue;
        }
        if (r->Shape == PrimitiveShape::CrowdFigure) {
            const glm::mat4 model = WorldMatrix(object);
            glm::vec3 lo, hi;
            Bounds(model, true, lo, hi);
            if (BoxMayShow(viewProj, lo, hi)) {
                frameFigures_[FigureLevel(model)].push_back(FigureOf(*r, model));
            }
            continue;
        }
        if (r->Shape == PrimitiveShape::LightBeam) {
            // The beam of the object's particle system, in the particles' start colour.
            const auto* particles = object.GetComponent<ParticleSystem>();
            const Color c = particles ? particles->StartColor : Color{};
            frameBeams_.push_back({WorldMatrix(object), {c.r, c.g, c.b, c.a}});
            continue;
        }
        const Material* material = r->SharedMaterials.empty() ? nullptr : r->SharedMaterials.front().get();
        const glm::mat4 parent = object.Parent() ? WorldMatrix(*object.Parent()) : glm::mat4(1.0f);
        // Glowing surfaces (an additive material's "_TintColor") are drawn with the rays, unshadowed.
        if (material && material->HasColor("_TintColor")) {
            glowing.push_back({r, parent, ColorOf(material, "_TintColor", glm::vec4(1.0f)), 0.0f});
            continue;
        }
        const glm::vec4 color = ColorOf(material, "_Color", glm::vec4(1.0f));
        if (color.a <= 0.004f) {
            continue;
        }
        const glm::vec3 centre(parent * glm::vec4(object.GetTransform().LocalPosition->x,
                                                  object.GetTransform().LocalPosition->y,
                                                  object.GetTransform().LocalPosition->z, 1.0f));
        const float depth = glm::length(centre - eye);
        Item item{r, parent, color, depth};
        (color.a >= 0.999f ? opaque : translucent).push_back(item);

        // One soft shadow per model: under the root object that carries the renderers.
        const SceneObject* root = &object;
        while (root->Parent()) {
            root = root->Parent();
        }
        const glm::vec3 rootPos(WorldMatrix(*root)[3]);
        auto same = std::find_if(shadows.begin(), shadows.end(),
                                 [&](const Shadow& s) { return glm::length(s.Position - rootPos) < 1e-3f; });
        if (same == shadows.end()) {
            shadows.push_back({rootPos, 1.15f, color.a});
        } else {
            same->Alpha = std::max(same->Alpha, color.a);
        }
    }
    if (!StaticUnchanged()) {
        PlaceStatic();
    }

    const glm::vec3 light = glm::normalize(glm::vec3(-0.35f, 1.0f, -0.45f));
    Use(lit_, viewProj, eye, light);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    ShowVisibleStatic(viewProj);

    // This frame's models and shadows, placed into one stream: opaque models, then the shadows, then
    // the translucent models farthest first (one draw keeps the order of its triangles).
    frame_.Clear();
    for (const Item& item : opaque) {
        PlaceShape(frame_, item.Source->Shape, item.Parent, item.Source->Object(), item.Color, false);
    }
    const auto opaqueEnd = static_cast<std::uint32_t>(frame_.Indices.size());
    // Shadows lie on the ground; only where a model stands on (or above) a surface at ground level.
    for (const Shadow& s : shadows) {
        if (s.Position.x < groundMin_.x || s.Position.x > groundMax_.x || s.Position.z < groundMin_.y ||
            s.Position.z > groundMax_.y) {
            continue;
        }
        const float lift = std::max(s.Position.y, 0.0f);
        const float fade = s.Alpha * std::clamp(1.0f - lift / 2.0f, 0.0f, 1.0f);
        frame_.AppendPlaced(shadow_, Place({s.Position.x, 0.004f, s.Position.z}, glm::vec3(s.Radius)),
                            {1, 1, 1, 0.5f * fade});
    }
    const auto shadowsEnd = static_cast<std::uint32_t>(frame_.Indices.size());
    // Translucent models, farthest first, writing depth so a model's own far side stays hidden.
    std::sort(translucent.begin(), translucent.end(),
              [](const Item& a, const Item& b) { return a.Depth > b.Depth; });
    for (const Item& item : translucent) {
        PlaceShape(frame_, item.Source->Shape, item.Parent, item.Source->Object(), item.Color, false);
    }
    const auto translucentEnd = static_cast<std::uint32_t>(frame_.Indices.size());
    for (const Item& item : glowing) {
        PlaceShape(frame_, item.Source->Shape, item.Parent, item.Source->Object(), item.Color, false);
    }
    const auto glowEnd = static_cast<std::uint32_t>(frame_.Indices.size());
    Stream(models_, frame_);

    // Opaque surfaces nearest first, so the depth test spares the shading of what they hide: the
    // models (in front of the ring and the crowd), the crowd (over the stands' steps), the static scene.
    counter_.BeginPass(DrawCounter::Pass::Models);
    DrawRange(models_, 0, opaqueEnd);

    // The crowd: the static figures in view, then the moving ones, each in one instanced draw a level.
    Use(crowd_, viewProj, eye, light);
    counter_.BeginPass(DrawCounter::Pass::Crowd);
    for (int level = 0; level < 2; ++level) {
        DrawFigures(staticFigures_[level]);
        StreamFigures(movingFigures_[level], frameFigures_[level]);
        DrawFigures(movingFigures_[level]);
    }

    Use(lit_, viewProj, eye, light);
    counter_.BeginPass(DrawCounter::Pass::Scene);
    DrawRange(static_, 0, static_cast<std::uint32_t>(static_.Count));

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (shadowsEnd > opaqueEnd) {
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        Use(flat_, viewProj, eye, light);
        counter_.BeginPass(DrawCounter::Pass::Shadows);
        DrawRange(models_, opaqueEnd, shadowsEnd - opaqueEnd);
        glEnable(GL_CULL_FACE);
    }
    if (translucentEnd > shadowsEnd) {
        glDepthMask(GL_TRUE);
        Use(lit_, viewProj, eye, light);
        counter_.BeginPass(DrawCounter::Pass::Translucent);
        DrawRange(models_, shadowsEnd, translucentEnd - shadowsEnd);
    }

    // Light beams: additive, no depth writes, one-sided: only a cone's far wall, which covers the same
    // pixels seen from outside the cone or inside it, with the glow its near and far walls gave
    // together. Half the fragments of two walls, the largest cost of a frame on a software rasteriser.
    glDepthMask(GL_FALSE);
    glCullFace(GL_FRONT);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    Use(flat_, viewProj, eye, light);
    if (frameBeams_ != beams_) {
        MeshBuilder rays;
        for (const Beam& beam : frameBeams_) {
            rays.AddFadingCone(beam.Model, glm::vec3(beam.Color), 2.0f * 0.22f * beam.Color.a);
        }
        Stream(rays_, rays);
        beams_ = frameBeams_;
    }
    counter_.BeginPass(DrawCounter::Pass::Rays);
    DrawRange(rays_, 0, static_cast<std::uint32_t>(rays_.Count));
    glCullFace(GL_BACK);
    glDisable(GL_CULL_FACE);
    counter_.BeginPass(DrawCounter::Pass::Glow);
    DrawRange(models_, translucentEnd, glowEnd - translucentEnd);
    counter_.BeginPass(DrawCounter::Pass::Particles);
    particles_.DrawScene(particleDraws_.Scene(), viewProj, camera, counter_);
    counter_.BeginPass(DrawCounter::Pass::Labels);
    labels_.Draw(world, viewProj, counter_);
    counter_.EndPass();

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    glUseProgram(0);
}

} // namespace ringside
