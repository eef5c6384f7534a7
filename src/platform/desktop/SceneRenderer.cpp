#include "platform/desktop/SceneRenderer.h"

#include "platform/desktop/GlApi.h"
#include "platform/desktop/MeshBuilder.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Material.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace ringside {
namespace {

// Metres. The ring's canvas top is the floor (y = 0); the fighters stand on it.
constexpr float kRingHalf = 3.0f;
constexpr float kPostHeight = 1.5f;
constexpr float kRopeHeights[3] = {0.5f, 0.85f, 1.2f};
// Degrees. The horizontal field is fixed so both fighters stay in frame on narrow and wide phones alike;
// on a landscape window the vertical field is held at its own minimum instead.
constexpr float kHorizontalFov = 50.0f;
constexpr float kMinVerticalFov = 60.0f;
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
const char* kFragmentBody = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uEye;
uniform vec3 uLight;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uEye - vWorld);
    float key = clamp((dot(n, uLight) + 0.35) / 1.35, 0.0, 1.0);
    vec3 ambient = mix(vec3(0.22, 0.2, 0.24), vec3(0.55, 0.58, 0.7), n.y * 0.5 + 0.5);
    float rim0 = 1.0 - clamp(dot(n, v), 0.0, 1.0);
    float rim = rim0 * rim0 * rim0;
    float pool = 1.0 - 0.55 * smoothstep(3.5, 9.0, length(vWorld.xz));
    vec3 c = vColor.rgb * (ambient * 0.5 + key * vec3(1.0, 0.97, 0.92) * 0.62) * pool;
    c += rim * 0.22 * vec3(0.75, 0.82, 1.0) * pool;
    fragColor = vec4(c, vColor.a);
}
)";

std::uint32_t Compile(GLenum type, const std::string& source, std::string& error) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader compile failed: ") + log;
    }
    return shader;
}

glm::vec4 Rgba(float r, float g, float b, float a = 1.0f) {
    return {r, g, b, a};
}

glm::mat4 Place(glm::vec3 position, glm::vec3 scale) {
    return glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
}

void BuildFloor(MeshBuilder& m) {
    m.AddBox(Place({0, -1.05f, 0}, {60, 0.1f, 60}), Rgba(0.09f, 0.09f, 0.11f));
}

void BuildRing(MeshBuilder& m) {
    // Ring apron and skirt, then the pale canvas (the hall floor is apart: it is drawn last).
    m.AddBox(Place({0, -0.55f, 0}, {kRingHalf * 2 + 0.2f, 0.9f, kRingHalf * 2 + 0.2f}),
             Rgba(0.1f, 0.16f, 0.42f));
    m.AddBox(Place({0, -0.06f, 0}, {kRingHalf * 2 + 0.5f, 0.12f, kRingHalf * 2 + 0.5f}),
             Rgba(0.9f, 0.87f, 0.8f));
    // Centre logo ring, a shade darker than the canvas.
    m.AddCylinder(Place({0, 0.001f, 0}, {2.6f, 0.002f, 2.6f}), Rgba(0.86f, 0.83f, 0.76f), 48);
    const glm::vec4 postColors[4] = {Rgba(0.85f, 0.15f, 0.12f), Rgba(0.92f, 0.92f, 0.92f),
                                     Rgba(0.15f, 0.3f, 0.9f), Rgba(0.92f, 0.92f, 0.92f)};
    const glm::vec3 corners[4] = {{kRingHalf, 0, kRingHalf},
                                  {-kRingHalf, 0, kRingHalf},
                                  {-kRingHalf, 0, -kRingHalf},
                                  {kRingHalf, 0, -kRingHalf}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 c = corners[i];
        m.AddCylinder(
            Place(c + glm::vec3(0, kPostHeight * 0.5f - 0.1f, 0), {0.16f, kPostHeight + 0.2f, 0.16f}),
            Rgba(0.75f, 0.75f, 0.78f));
        m.AddCylinder(Place(c + glm::vec3(0, 0.85f, 0), {0.26f, 0.9f, 0.26f}), postColors[i]);
        m.AddSphere(Place(c + glm::vec3(0, kPostHeight, 0), {0.18f, 0.18f, 0.18f}), Rgba(0.8f, 0.8f, 0.82f),
                    12, 6);
        const glm::vec3 next = corners[(i + 1) % 4];
        for (int r = 0; r < 3; ++r) {
            const glm::vec3 up{0, kRopeHeights[r], 0};
            const glm::vec4 rope = r == 1 ? Rgba(0.85f, 0.12f, 0.12f) : Rgba(0.96f, 0.96f, 0.96f);
            m.AddCylinder(MeshBuilder::Between(c + up, next + up, 0.03f), rope, 8);
        }
    }
}

// The crowd in parts that can be left out of view on their own: per tier and side, its step and
// kCrowdSegments stretches of seats along it.
constexpr int kCrowdTiers = 5;
constexpr int kCrowdSegments = 4;
// The scene seats its own animated crowd in the front rows of the far stand (+z, the one the
// default camera faces); the built-in figures leave those seats free.
constexpr int kSceneCrowdTiers = 3;
struct CrowdParts {
    MeshBuilder Steps[kCrowdTiers][4];
    MeshBuilder Seats[kCrowdTiers][4][kCrowdSegments];
};

void BuildCrowd(CrowdParts& parts) {
    // Tiers of seated figures on rising steps all around the ring, in muted colours.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const glm::vec3 shirts[] = {{0.55f, 0.18f, 0.2f}, {0.2f, 0.3f, 0.55f},   {0.25f, 0.45f, 0.3f},
                                {0.5f, 0.45f, 0.2f},  {0.35f, 0.35f, 0.38f}, {0.45f, 0.25f, 0.5f},
                                {0.6f, 0.6f, 0.62f}};
    const glm::vec3 skins[] = {
        {0.85f, 0.67f, 0.52f}, {0.62f, 0.45f, 0.32f}, {0.4f, 0.28f, 0.2f}, {0.93f, 0.78f, 0.65f}};
    for (int tier = 0; tier < kCrowdTiers; ++tier) {
        const float half = 5.0f + 1.1f * static_cast<float>(tier);
        const float base = -0.8f + 0.6f * static_cast<float>(tier);
        // The step the row sits on, as four long boxes.
        for (int side = 0; side < 4; ++side) {
            const bool alongX = side % 2 == 0;
            const float sign = side < 2 ? 1.0f : -1.0f;
            const glm::vec3 centre =
                alongX ? glm::vec3(0, base - 0.25f, sign * half) : glm::vec3(sign * half, base - 0.25f, 0);
            const glm::vec3 size =
                alongX ? glm::vec3(half * 2 + 1.1f, 0.5f, 1.1f) : glm::vec3(1.1f, 0.5f, half * 2 + 1.1f);
            parts.Steps[tier][side].AddBox(Place(centre, size), Rgba(0.13f, 0.13f, 0.16f));
        }
        const int perSide = static_cast<int>(half * 2 / 0.62f);
        for (int side = 0; side < 4; ++side) {
            for (int k = 0; k < perSide; ++k) {
                if (side == 0 && tier < kSceneCrowdTiers) {
                    continue;
                }
                if (unit(random) < 0.08f) {
                    continue; // an empty seat
                }
                const float along =
                    -half + (static_cast<float>(k) + 0.5f) * (half * 2 / static_cast<float>(perSide));
                const float jitter = (unit(random) - 0.5f) * 0.12f;
                glm::vec3 p;
                float yaw = 0;
                switch (side) {
                case 0:
                    p = {along, base, half + jitter};
                    yaw = 180;
                    break;
                case 1:
                    p = {half + jitter, base, along};
                    yaw = 270;
                    break;
                case 2:
                    p = {along, base, -half + jitter};
                    yaw = 0;
                    break;
                default:
                    p = {-half + jitter, base, along};
                    yaw = 90;
                    break;
                }
                const float height = 0.75f + unit(random) * 0.2f;
                const glm::vec3 shirt = shirts[random() % std::size(shirts)] * (0.8f + 0.2f * unit(random));
                const glm::vec3 skin = skins[random() % std::size(skins)];
                MeshBuilder& m = parts.Seats[tier][side][k * kCrowdSegments / perSide];
                glm::mat4 root =
                    glm::rotate(glm::translate(glm::mat4(1.0f), p), glm::radians(yaw), {0, 1, 0});
                m.AddCylinder(root * Place({0, height * 0.5f, 0}, {0.42f, height, 0.3f}), glm::vec4(shirt, 1),
                              6);
                m.AddSphere(root * Place({0, height + 0.16f, 0}, {0.28f, 0.3f, 0.28f}), glm::vec4(skin, 1), 7,
                            4);
                if (unit(random) < 0.3f) { // a raised arm, cheering
                    m.AddCylinder(MeshBuilder::Between(
                                      glm::vec3(root * glm::vec4(0.2f, height * 0.85f, 0, 1)),
                                      glm::vec3(root * glm::vec4(0.3f, height + 0.45f, 0.05f, 1)), 0.05f),
                                  glm::vec4(shirt, 1), 5);
                }
            }
        }
    }
}

// The scene's light rays: the particle systems under its "LightRays" object, where they hang and
// their start colour; without them, four beams of a fixed pair.
std::vector<RayBeam> SceneRays(World& world) {
    std::vector<RayBeam> beams;
    if (const SceneObject* rays = world.Find("LightRays")) {
        for (const SceneObject* ray : rays->Children()) {
            const auto* particles = ray->GetComponent<ParticleSystem>();
            if (particles && ray->IsVisibleInScene()) {
                const Color c = particles->StartColor;
                beams.push_back({glm::vec3(SceneRenderer::WorldMatrix(*ray)[3]), {c.r, c.g, c.b, c.a}});
            }
        }
    }
    if (beams.empty()) {
        const glm::vec4 pair[2] = {{0.95f, 0.25f, 0.75f, 1.0f}, {0.2f, 0.75f, 1.0f, 1.0f}};
        const glm::vec3 sources[4] = {
            {-4.5f, 9.0f, 3.5f}, {4.5f, 9.0f, 3.5f}, {4.5f, 9.0f, -3.5f}, {-4.5f, 9.0f, -3.5f}};
        for (int i = 0; i < 4; ++i) {
            beams.push_back({sources[i], pair[i % 2]});
        }
    }
    return beams;
}

void BuildRays(MeshBuilder& m, const std::vector<RayBeam>& beams) {
    // Coloured beams from the lighting rig above, each aimed near the ring's centre.
    for (const RayBeam& beam : beams) {
        const glm::vec3 source = beam.Source;
        const glm::vec3 target{source.x * 0.15f, 0.0f, source.z * 0.15f};
        const glm::vec3 axis = target - source;
        const float length = glm::length(axis);
        const glm::vec3 down = -axis / length;
        // Cone tip at the source, opening along -y of its frame, which must point to the target.
        const glm::vec3 y = down;
        const glm::vec3 x = glm::normalize(glm::cross(glm::vec3(0, 0, 1), y));
        const glm::vec3 z = glm::cross(x, y);
        glm::mat4 frame(1.0f);
        frame[0] = glm::vec4(x * 2.4f, 0);
        frame[1] = glm::vec4(y * length, 0);
        frame[2] = glm::vec4(z * 2.4f, 0);
        frame[3] = glm::vec4(source, 1);
        m.AddFadingCone(frame, glm::vec3(beam.Color), 0.22f * beam.Color.a);
    }
}

} // namespace

SceneRenderer::~SceneRenderer() {
    if (!ready_) {
        return;
    }
    for (GpuMesh* mesh : {&arena_, &rays_, &models_}) {
        Release(*mesh);
    }
    glDeleteProgram(lit_.Id);
    glDeleteProgram(flat_.Id);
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
    glBindVertexArray(mesh.Vao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(first) * sizeof(std::uint32_t)));
}

std::string SceneRenderer::Init(bool gles) {
    const std::string header = gles ? "#version 300 es\nprecision mediump float;\n" : "#version 330 core\n";
    auto link = [&](Program& program, const char* vertex, const char* fragment) -> std::string {
        std::string error;
        const GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex, error);
        const GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragment, error);
        if (!error.empty()) {
            glDeleteShader(vs);
            glDeleteShader(fs);
            return error;
        }
        program.Id = glCreateProgram();
        glAttachShader(program.Id, vs);
        glAttachShader(program.Id, fs);
        glLinkProgram(program.Id);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint linked = 0;
        glGetProgramiv(program.Id, GL_LINK_STATUS, &linked);
        if (!linked) {
            char log[1024] = {};
            glGetProgramInfoLog(program.Id, sizeof log, nullptr, log);
            return std::string("shader link failed: ") + log;
        }
        program.ViewProj = glGetUniformLocation(program.Id, "uViewProj");
        program.Eye = glGetUniformLocation(program.Id, "uEye");
        program.Light = glGetUniformLocation(program.Id, "uLight");
        return {};
    };
    if (std::string error = link(lit_, kVertexBody, kFragmentBody); !error.empty()) {
        return error;
    }
    if (std::string error = link(flat_, kVertexFlat, kFragmentFlat); !error.empty()) {
        return error;
    }

    // The arena in drawing order, nearest parts first so the depth test spares the shading of what
    // they hide: the ring, the crowd tier by tier outward, the hall floor under it all.
    MeshBuilder arena;
    auto addChunk = [&](const MeshBuilder& part) {
        if (part.Indices.empty()) {
            return;
        }
        Chunk chunk;
        chunk.First = static_cast<std::uint32_t>(arena.Indices.size());
        chunk.Count = static_cast<std::uint32_t>(part.Indices.size());
        chunk.Min = chunk.Max =
            glm::vec3(part.Vertices.front().Position[0], part.Vertices.front().Position[1],
                      part.Vertices.front().Position[2]);
        for (const MeshVertex& v : part.Vertices) {
            const glm::vec3 p(v.Position[0], v.Position[1], v.Position[2]);
            chunk.Min = glm::min(chunk.Min, p);
            chunk.Max = glm::max(chunk.Max, p);
        }
        arena.Append(part);
        chunks_.push_back(chunk);
    };
    MeshBuilder ring, floor;
    BuildRing(ring);
    BuildFloor(floor);
    auto crowd = std::make_unique<CrowdParts>();
    BuildCrowd(*crowd);
    addChunk(ring);
    for (int tier = 0; tier < kCrowdTiers; ++tier) {
        for (int side = 0; side < 4; ++side) {
            addChunk(crowd->Steps[tier][side]);
            for (const MeshBuilder& seats : crowd->Seats[tier][side]) {
                addChunk(seats);
            }
        }
    }
    addChunk(floor);
    arenaIndices_ = arena.Indices;
    chunkShown_.assign(chunks_.size(), true);
    arena_ = Upload(arena, true);

    rays_ = Upload(MeshBuilder{}, true); // built at the first frame, from the scene's rays
    models_ = Upload(MeshBuilder{}, false);

    const glm::mat4 unit(1.0f);
    const glm::vec4 white(1.0f);
    box_.AddBox(unit, white);
    for (int level = 0; level < kDetailLevels; ++level) {
        const int slices = kDetailSlices[level];
        sphere_[level].AddSphere(unit, white, slices, (slices * 12 + 10) / 20);
        cylinder_[level].AddCylinder(unit, white, slices);
        capTop_[level].AddSphere(unit, white, slices, (slices * 6 + 10) / 20, 0.0f, 1.0f);
        capBottom_[level].AddSphere(unit, white, slices, (slices * 6 + 10) / 20, -1.0f, 0.0f);
    }
    shadow_.AddFadingDisc(unit, {0, 0, 0}, 1.0f, 28);
    ready_ = true;
    return {};
}

glm::mat4 SceneRenderer::WorldMatrix(const SceneObject& object) {
    const Transform& t = object.GetTransform();
    const glm::quat q(t.LocalRotation.w, t.LocalRotation.x, t.LocalRotation.y, t.LocalRotation.z);
    glm::mat4 local =
        glm::translate(glm::mat4(1.0f), {t.LocalPosition.x, t.LocalPosition.y, t.LocalPosition.z});
    local = local * glm::mat4_cast(q);
    local = glm::scale(local, {t.LocalScale.x, t.LocalScale.y, t.LocalScale.z});
    return object.Parent() ? WorldMatrix(*object.Parent()) * local : local;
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

int SceneRenderer::DetailFor(const glm::mat4& model) const {
    // Round shapes get the fewest slices whose silhouette strays from the true curve by no more
    // than a quarter of a pixel; within that a coarser mesh is not seen, and a small part drawn
    // with many slices costs a software rasteriser dearly.
    const float radius = 0.5f * std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                          glm::length(glm::vec3(model[2]))});
    const float distance = glm::length(glm::vec3(model[3]) - detailEye_) - radius;
    if (distance <= 0.0f) {
        return kDetailLevels - 1;
    }
    const float pixels = radius * detailFocalPixels_ / distance;
    for (int level = 0; level < kDetailLevels - 1; ++level) {
        if (pixels * (1.0f - std::cos(kPi / static_cast<float>(kDetailSlices[level]))) <= 0.25f) {
            return level;
        }
    }
    return kDetailLevels - 1;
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

void SceneRenderer::DrawVisibleArena(const glm::mat4& viewProj) {
    bool changed = false;
    for (std::size_t i = 0; i < chunks_.size(); ++i) {
        const bool shown = BoxMayShow(viewProj, chunks_[i].Min, chunks_[i].Max);
        changed = changed || shown != chunkShown_[i];
        chunkShown_[i] = shown;
    }
    glBindVertexArray(arena_.Vao);
    if (changed) {
        // The camera has turned another part in or out of view: rewrite the arena's index list.
        visibleIndices_.clear();
        for (std::size_t i = 0; i < chunks_.size(); ++i) {
            if (chunkShown_[i]) {
                const auto from = arenaIndices_.begin() + chunks_[i].First;
                visibleIndices_.insert(visibleIndices_.end(), from, from + chunks_[i].Count);
            }
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(visibleIndices_.size() * sizeof(std::uint32_t)),
                     visibleIndices_.data(), GL_DYNAMIC_DRAW);
        arena_.Count = static_cast<int>(visibleIndices_.size());
    }
    DrawRange(arena_, 0, static_cast<std::uint32_t>(arena_.Count));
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

void SceneRenderer::PlaceShape(PrimitiveShape shape, const glm::mat4& parent, const SceneObject& object,
                               glm::vec4 color) {
    const Transform& t = object.GetTransform();
    const glm::quat q(t.LocalRotation.w, t.LocalRotation.x, t.LocalRotation.y, t.LocalRotation.z);
    const glm::mat4 frame =
        parent * glm::translate(glm::mat4(1.0f), {t.LocalPosition.x, t.LocalPosition.y, t.LocalPosition.z}) *
        glm::mat4_cast(q);
    const glm::vec3 s{t.LocalScale.x, t.LocalScale.y, t.LocalScale.z};
    auto capsule = [&](glm::vec3 centre, glm::vec3 size, glm::vec4 c) {
        const float r = 0.5f * std::min(size.x, size.z);
        const float body = std::max(size.y - 2.0f * r, 0.0f);
        if (body > 0.0f) {
            const glm::mat4 m = frame * Place(centre, {size.x, body, size.z});
            frame_.AppendPlaced(cylinder_[DetailFor(m)], m, c);
        }
        const glm::mat4 top =
            frame * Place(centre + glm::vec3(0, body * 0.5f, 0), {size.x, 2.0f * r, size.z});
        frame_.AppendPlaced(capTop_[DetailFor(top)], top, c);
        const glm::mat4 bottom =
            frame * Place(centre - glm::vec3(0, body * 0.5f, 0), {size.x, 2.0f * r, size.z});
        frame_.AppendPlaced(capBottom_[DetailFor(bottom)], bottom, c);
    };
    switch (shape) {
    case PrimitiveShape::Box:
        frame_.AppendPlaced(box_, frame * Place({}, s), color);
        break;
    case PrimitiveShape::Sphere:
        frame_.AppendPlaced(sphere_[DetailFor(frame * Place({}, s))], frame * Place({}, s), color);
        break;
    case PrimitiveShape::Cylinder:
        frame_.AppendPlaced(cylinder_[DetailFor(frame * Place({}, s))], frame * Place({}, s), color);
        break;
    case PrimitiveShape::Capsule:
        capsule({}, s, color);
        break;
    case PrimitiveShape::FighterBody: {
        // A stand-in boxer standing on its origin and facing +z: torso, head and two gloves.
        capsule(glm::vec3(0, 0.78f, 0) * s, glm::vec3(0.62f, 1.56f, 0.46f) * s, color);
        const glm::vec4 skin(0.93f, 0.76f, 0.62f, color.a);
        const glm::mat4 head =
            frame * Place(glm::vec3(0, 1.76f, 0.02f) * s, glm::vec3(0.4f, 0.44f, 0.4f) * s);
        frame_.AppendPlaced(sphere_[DetailFor(head)], head, skin);
        for (float side : {-1.0f, 1.0f}) {
            const glm::mat4 glove =
                frame * Place(glm::vec3(side * 0.24f, 1.3f, 0.36f) * s, glm::vec3(0.3f) * s);
            frame_.AppendPlaced(sphere_[DetailFor(glove)], glove, color);
        }
        break;
    }
    case PrimitiveShape::CrowdFigure: {
        // A seated spectator facing +z, in the colours of its three material slots (skin, shirt,
        // trousers); an arm hangs from each child bone.
        const Renderer* renderer = object.GetComponent<Renderer>();
        auto slot = [&](std::size_t i) {
            if (renderer && i < renderer->SharedMaterials.size() && renderer->SharedMaterials[i]) {
                const Color c = renderer->SharedMaterials[i]->GetColor("_Color");
                return glm::vec4(c.r, c.g, c.b, c.a);
            }
            return color;
        };
        const glm::vec4 skin = slot(0), shirt = slot(1), trousers = slot(2);
        const glm::mat4 body = frame * glm::scale(glm::mat4(1.0f), s);
        frame_.AppendPlaced(box_, body * Place({0, 0.15f, 0.06f}, {0.4f, 0.3f, 0.38f}), trousers);
        const glm::mat4 torso = body * Place({0, 0.55f, 0}, {0.42f, 0.5f, 0.28f});
        frame_.AppendPlaced(cylinder_[DetailFor(torso)], torso, shirt);
        const glm::mat4 head = body * Place({0, 0.97f, 0.01f}, {0.26f, 0.3f, 0.26f});
        frame_.AppendPlaced(sphere_[DetailFor(head)], head, skin);
        for (const SceneObject* bone : object.Children()) {
            const Transform& b = bone->GetTransform();
            const glm::quat br(b.LocalRotation.w, b.LocalRotation.x, b.LocalRotation.y, b.LocalRotation.z);
            const glm::mat4 arm =
                body *
                glm::translate(glm::mat4(1.0f), {b.LocalPosition.x, b.LocalPosition.y, b.LocalPosition.z}) *
                glm::mat4_cast(br);
            // Boxes: at a stand's distance an arm is a few pixels wide, and dozens are placed per frame.
            frame_.AppendPlaced(box_, arm * Place({0, -0.2f, 0}, {0.1f, 0.4f, 0.1f}), shirt);
            frame_.AppendPlaced(box_, arm * Place({0, -0.43f, 0}, glm::vec3(0.1f)), skin);
        }
        break;
    }
    }
}

void SceneRenderer::Draw(World& world, int pixelWidth, int pixelHeight) {
    glViewport(0, 0, pixelWidth, pixelHeight);
    glClearColor(kClearColor.r, kClearColor.g, kClearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Camera* main = Camera::MainOf(world);
    if (!ready_ || !main) {
        return;
    }
    const glm::mat4 camera = CameraMatrix(main->Object());
    // The scene's coordinates are left-handed (+z is forward, +x is to the right), GL's are right-handed:
    // mirror z in view space, which also flips the winding of front faces.
    const glm::mat4 view = glm::scale(glm::mat4(1.0f), {1, 1, -1}) * glm::inverse(camera);
    const float aspect = static_cast<float>(pixelWidth) / static_cast<float>(std::max(pixelHeight, 1));
    const float vertical = std::max(2.0f * std::atan(std::tan(glm::radians(kHorizontalFov) * 0.5f) / aspect),
                                    glm::radians(kMinVerticalFov));
    const glm::mat4 projection = glm::perspective(vertical, aspect, 0.05f, 120.0f);
    const glm::mat4 viewProj = projection * view;
    const glm::vec3 eye(camera[3]);
    detailEye_ = eye;
    detailFocalPixels_ = 0.5f * static_cast<float>(pixelHeight) / std::tan(vertical * 0.5f);

    const glm::vec3 light = glm::normalize(glm::vec3(-0.35f, 1.0f, -0.45f));
    Use(lit_, viewProj, eye, light);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    DrawVisibleArena(viewProj);

    struct Item {
        const Renderer* Source;
        PrimitiveShape Shape;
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
    for (Renderer* r : world.ActiveComponents<Renderer>()) {
        const SceneObject& object = r->Object();
        if (!r->IsEnabled() || !object.IsVisibleInScene()) {
            continue;
        }
        const glm::mat4 parent = object.Parent() ? WorldMatrix(*object.Parent()) : glm::mat4(1.0f);
        // Glowing surfaces (an additive material's "_TintColor") are drawn with the rays, unshadowed.
        if (!r->SharedMaterials.empty() && r->SharedMaterials.front() &&
            r->SharedMaterials.front()->HasColor("_TintColor")) {
            const Color c = r->SharedMaterials.front()->GetColor("_TintColor");
            glowing.push_back({r, r->Shape, parent, {c.r, c.g, c.b, c.a}, 0.0f});
            continue;
        }
        glm::vec4 color(1.0f);
        if (!r->SharedMaterials.empty() && r->SharedMaterials.front() &&
            r->SharedMaterials.front()->HasColor("_Color")) {
            const Color c = r->SharedMaterials.front()->GetColor("_Color");
            color = {c.r, c.g, c.b, c.a};
        }
        if (color.a <= 0.004f) {
            continue;
        }
        const glm::vec3 centre(parent * glm::vec4(object.GetTransform().LocalPosition.x,
                                                  object.GetTransform().LocalPosition.y,
                                                  object.GetTransform().LocalPosition.z, 1.0f));
        const float depth = glm::length(centre - eye);
        Item item{r, r->Shape, parent, color, depth};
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

    // This frame's models and shadows, placed into one stream: opaque models, then the shadows, then
    // the translucent models farthest first (one draw keeps the order of its triangles).
    frame_.Clear();
    for (const Item& item : opaque) {
        PlaceShape(item.Shape, item.Parent, item.Source->Object(), item.Color);
    }
    const auto opaqueEnd = static_cast<std::uint32_t>(frame_.Indices.size());
    // Shadows lie on the canvas; only where a model stands on (or above) the ring floor.
    for (const Shadow& s : shadows) {
        if (std::abs(s.Position.x) > kRingHalf + 0.3f || std::abs(s.Position.z) > kRingHalf + 0.3f) {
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
        PlaceShape(item.Shape, item.Parent, item.Source->Object(), item.Color);
    }
    const auto translucentEnd = static_cast<std::uint32_t>(frame_.Indices.size());
    for (const Item& item : glowing) {
        PlaceShape(item.Shape, item.Parent, item.Source->Object(), item.Color);
    }
    const auto glowEnd = static_cast<std::uint32_t>(frame_.Indices.size());
    Stream(models_, frame_);

    DrawRange(models_, 0, opaqueEnd);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (shadowsEnd > opaqueEnd) {
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        Use(flat_, viewProj, eye, light);
        DrawRange(models_, opaqueEnd, shadowsEnd - opaqueEnd);
        glEnable(GL_CULL_FACE);
    }
    if (translucentEnd > shadowsEnd) {
        glDepthMask(GL_TRUE);
        Use(lit_, viewProj, eye, light);
        DrawRange(models_, shadowsEnd, translucentEnd - shadowsEnd);
    }

    // Light rays: additive, two-sided, no depth writes.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    Use(flat_, viewProj, eye, light);
    if (std::vector<RayBeam> beams = SceneRays(world); beams != rayBeams_) {
        MeshBuilder rays;
        BuildRays(rays, beams);
        Stream(rays_, rays);
        rayBeams_ = std::move(beams);
    }
    DrawRange(rays_, 0, static_cast<std::uint32_t>(rays_.Count));
    DrawRange(models_, translucentEnd, glowEnd - translucentEnd);

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    glUseProgram(0);
}

} // namespace ringside
