#include "platform/desktop/SceneRenderer.h"

#include "platform/desktop/GlApi.h"
#include "platform/desktop/MeshBuilder.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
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

const char* kVertexBody = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormal;
uniform mat4 uViewProj;
uniform vec4 uColor;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = uNormal * aNormal;
    vColor = aColor * uColor;
    gl_Position = uViewProj * world;
}
)";

// Soft stylised shading: wrapped key light, sky/ground ambient, a gentle rim, and a pool of light on
// the ring that leaves the crowd in darker tones.
const char* kFragmentBody = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
uniform float uLit;
uniform vec3 uEye;
uniform vec3 uLight;
out vec4 fragColor;
void main() {
    if (uLit < 0.5) {
        fragColor = vColor;
        return;
    }
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uEye - vWorld);
    float key = clamp((dot(n, uLight) + 0.35) / 1.35, 0.0, 1.0);
    vec3 ambient = mix(vec3(0.22, 0.2, 0.24), vec3(0.55, 0.58, 0.7), n.y * 0.5 + 0.5);
    float rim = pow(1.0 - clamp(dot(n, v), 0.0, 1.0), 3.0);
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

void BuildRing(MeshBuilder& m) {
    // Hall floor, ring apron and skirt, then the pale canvas.
    m.AddBox(Place({0, -1.05f, 0}, {60, 0.1f, 60}), Rgba(0.09f, 0.09f, 0.11f));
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

void BuildCrowd(MeshBuilder& m) {
    // Tiers of seated figures on rising steps all around the ring, in muted colours.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const glm::vec3 shirts[] = {{0.55f, 0.18f, 0.2f}, {0.2f, 0.3f, 0.55f},   {0.25f, 0.45f, 0.3f},
                                {0.5f, 0.45f, 0.2f},  {0.35f, 0.35f, 0.38f}, {0.45f, 0.25f, 0.5f},
                                {0.6f, 0.6f, 0.62f}};
    const glm::vec3 skins[] = {
        {0.85f, 0.67f, 0.52f}, {0.62f, 0.45f, 0.32f}, {0.4f, 0.28f, 0.2f}, {0.93f, 0.78f, 0.65f}};
    constexpr int kTiers = 5;
    for (int tier = 0; tier < kTiers; ++tier) {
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
            m.AddBox(Place(centre, size), Rgba(0.13f, 0.13f, 0.16f));
        }
        const int perSide = static_cast<int>(half * 2 / 0.62f);
        for (int side = 0; side < 4; ++side) {
            for (int k = 0; k < perSide; ++k) {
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

void BuildRays(MeshBuilder& m) {
    // Coloured beams from the lighting rig above, two of each colour of the pair.
    const glm::vec3 pair[2] = {{0.95f, 0.25f, 0.75f}, {0.2f, 0.75f, 1.0f}};
    const glm::vec3 sources[4] = {
        {-4.5f, 9.0f, 3.5f}, {4.5f, 9.0f, 3.5f}, {4.5f, 9.0f, -3.5f}, {-4.5f, 9.0f, -3.5f}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 target{sources[i].x * 0.15f, 0.0f, sources[i].z * 0.15f};
        const glm::vec3 axis = target - sources[i];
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
        frame[3] = glm::vec4(sources[i], 1);
        m.AddFadingCone(frame, pair[i % 2], 0.22f);
    }
}

bool Contains(const std::string& lower, std::string_view word) {
    return lower.find(word) != std::string::npos;
}

} // namespace

PrimitiveShape ShapeForMesh(std::string_view meshName) {
    std::string lower(meshName);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (lower == "fighterbody") {
        return PrimitiveShape::FighterBody;
    }
    if (Contains(lower, "capsule")) {
        return PrimitiveShape::Capsule;
    }
    if (Contains(lower, "sphere") || Contains(lower, "ball")) {
        return PrimitiveShape::Sphere;
    }
    if (Contains(lower, "cylinder")) {
        return PrimitiveShape::Cylinder;
    }
    return PrimitiveShape::Box;
}

SceneRenderer::~SceneRenderer() {
    if (!ready_) {
        return;
    }
    for (GpuMesh* mesh : {&arena_, &rays_, &box_, &sphere_, &cylinder_, &capTop_, &capBottom_, &shadow_}) {
        Release(*mesh);
    }
    glDeleteProgram(program_);
}

SceneRenderer::GpuMesh SceneRenderer::Upload(const MeshBuilder& mesh) {
    GpuMesh gpu;
    glGenVertexArrays(1, &gpu.Vao);
    glBindVertexArray(gpu.Vao);
    glGenBuffers(1, &gpu.Vbo);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.Vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices.size() * sizeof(MeshVertex)),
                 mesh.Vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &gpu.Ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.Ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.Indices.size() * sizeof(std::uint32_t)), mesh.Indices.data(),
                 GL_STATIC_DRAW);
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

std::string SceneRenderer::Init(bool gles) {
    const std::string header = gles ? "#version 300 es\nprecision mediump float;\n" : "#version 330 core\n";
    std::string error;
    const GLuint vs = Compile(GL_VERTEX_SHADER, header + kVertexBody, error);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, header + kFragmentBody, error);
    if (!error.empty()) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return error;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[1024] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        return std::string("shader link failed: ") + log;
    }
    uModel_ = glGetUniformLocation(program_, "uModel");
    uNormal_ = glGetUniformLocation(program_, "uNormal");
    uViewProj_ = glGetUniformLocation(program_, "uViewProj");
    uColor_ = glGetUniformLocation(program_, "uColor");
    uLit_ = glGetUniformLocation(program_, "uLit");
    uEye_ = glGetUniformLocation(program_, "uEye");
    uLight_ = glGetUniformLocation(program_, "uLight");

    MeshBuilder arena;
    BuildRing(arena);
    BuildCrowd(arena);
    arena_ = Upload(arena);
    MeshBuilder rays;
    BuildRays(rays);
    rays_ = Upload(rays);
    const glm::mat4 unit(1.0f);
    const glm::vec4 white(1.0f);
    MeshBuilder box, sphere, cylinder, top, bottom, shadow;
    box.AddBox(unit, white);
    sphere.AddSphere(unit, white, 20, 12);
    cylinder.AddCylinder(unit, white, 20);
    top.AddSphere(unit, white, 20, 6, 0.0f, 1.0f);
    bottom.AddSphere(unit, white, 20, 6, -1.0f, 0.0f);
    shadow.AddFadingDisc(unit, {0, 0, 0}, 1.0f, 28);
    box_ = Upload(box);
    sphere_ = Upload(sphere);
    cylinder_ = Upload(cylinder);
    capTop_ = Upload(top);
    capBottom_ = Upload(bottom);
    shadow_ = Upload(shadow);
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

glm::mat4 SceneRenderer::CameraMatrix(World& world) {
    const SceneObject* camera = world.Find("CameraRig");
    if (!camera) {
        // The default fight pose, for scenes without a rig.
        glm::mat4 m = glm::translate(glm::mat4(1.0f), {0.0f, 2.2f, -5.5f});
        return glm::rotate(m, glm::radians(12.0f), {1, 0, 0});
    }
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (const SceneObject* child : camera->Children()) {
            if (child->Name().find("Camera") != std::string::npos) {
                camera = child;
                deeper = true;
                break;
            }
        }
    }
    glm::mat4 m = WorldMatrix(*camera);
    // A camera is not stretched by scale: keep only its position and orientation.
    for (int c = 0; c < 3; ++c) {
        const float len = glm::length(glm::vec3(m[c]));
        if (len > 0.0f) {
            m[c] /= len;
        }
    }
    return m;
}

void SceneRenderer::DrawMesh(const GpuMesh& mesh, const glm::mat4& model, glm::vec4 color, bool lit) {
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(uNormal_, 1, GL_FALSE, glm::value_ptr(normal));
    glUniform4f(uColor_, color.r, color.g, color.b, color.a);
    glUniform1f(uLit_, lit ? 1.0f : 0.0f);
    glBindVertexArray(mesh.Vao);
    glDrawElements(GL_TRIANGLES, mesh.Count, GL_UNSIGNED_INT, nullptr);
}

void SceneRenderer::DrawShape(PrimitiveShape shape, const glm::mat4& parent, const SceneObject& object,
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
            DrawMesh(cylinder_, frame * Place(centre, {size.x, body, size.z}), c, true);
        }
        DrawMesh(capTop_, frame * Place(centre + glm::vec3(0, body * 0.5f, 0), {size.x, 2.0f * r, size.z}), c,
                 true);
        DrawMesh(capBottom_, frame * Place(centre - glm::vec3(0, body * 0.5f, 0), {size.x, 2.0f * r, size.z}),
                 c, true);
    };
    switch (shape) {
    case PrimitiveShape::Box:
        DrawMesh(box_, frame * Place({}, s), color, true);
        break;
    case PrimitiveShape::Sphere:
        DrawMesh(sphere_, frame * Place({}, s), color, true);
        break;
    case PrimitiveShape::Cylinder:
        DrawMesh(cylinder_, frame * Place({}, s), color, true);
        break;
    case PrimitiveShape::Capsule:
        capsule({}, s, color);
        break;
    case PrimitiveShape::FighterBody: {
        // A stand-in boxer standing on its origin and facing +z: torso, head and two gloves.
        capsule(glm::vec3(0, 0.78f, 0) * s, glm::vec3(0.62f, 1.56f, 0.46f) * s, color);
        const glm::vec4 skin(0.93f, 0.76f, 0.62f, color.a);
        DrawMesh(sphere_, frame * Place(glm::vec3(0, 1.76f, 0.02f) * s, glm::vec3(0.4f, 0.44f, 0.4f) * s),
                 skin, true);
        for (float side : {-1.0f, 1.0f}) {
            DrawMesh(sphere_, frame * Place(glm::vec3(side * 0.24f, 1.3f, 0.36f) * s, glm::vec3(0.3f) * s),
                     color, true);
        }
        break;
    }
    }
}

void SceneRenderer::Draw(World& world, int pixelWidth, int pixelHeight) {
    glViewport(0, 0, pixelWidth, pixelHeight);
    glClearColor(kClearColor.r, kClearColor.g, kClearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!ready_) {
        return;
    }
    const glm::mat4 camera = CameraMatrix(world);
    // The scene's coordinates are left-handed (+z is forward, +x is to the right), GL's are right-handed:
    // mirror z in view space, which also flips the winding of front faces.
    const glm::mat4 view = glm::scale(glm::mat4(1.0f), {1, 1, -1}) * glm::inverse(camera);
    const float aspect = static_cast<float>(pixelWidth) / static_cast<float>(std::max(pixelHeight, 1));
    const float vertical = std::max(2.0f * std::atan(std::tan(glm::radians(kHorizontalFov) * 0.5f) / aspect),
                                    glm::radians(kMinVerticalFov));
    const glm::mat4 projection = glm::perspective(vertical, aspect, 0.05f, 120.0f);
    const glm::mat4 viewProj = projection * view;
    const glm::vec3 eye(camera[3]);

    glUseProgram(program_);
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3f(uEye_, eye.x, eye.y, eye.z);
    const glm::vec3 light = glm::normalize(glm::vec3(-0.35f, 1.0f, -0.45f));
    glUniform3f(uLight_, light.x, light.y, light.z);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    DrawMesh(arena_, glm::mat4(1.0f), glm::vec4(1.0f), true);

    struct Item {
        const Renderer* Source;
        PrimitiveShape Shape;
        glm::mat4 Parent;
        glm::vec4 Color;
        float Depth;
    };
    std::vector<Item> opaque, translucent;
    struct Shadow {
        glm::vec3 Position;
        float Radius;
        float Alpha;
    };
    std::vector<Shadow> shadows;
    for (Renderer* r : world.FindComponents<Renderer>()) {
        const SceneObject& object = r->Object();
        if (!r->IsEnabled() || !object.IsVisibleInScene()) {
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
        const glm::mat4 parent = object.Parent() ? WorldMatrix(*object.Parent()) : glm::mat4(1.0f);
        const glm::vec3 centre(parent * glm::vec4(object.GetTransform().LocalPosition.x,
                                                  object.GetTransform().LocalPosition.y,
                                                  object.GetTransform().LocalPosition.z, 1.0f));
        const float depth = glm::length(centre - eye);
        Item item{r, ShapeForMesh(r->Mesh), parent, color, depth};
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

    for (const Item& item : opaque) {
        DrawShape(item.Shape, item.Parent, item.Source->Object(), item.Color);
    }

    // Shadows lie on the canvas; only where a model stands on (or above) the ring floor.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    for (const Shadow& s : shadows) {
        if (std::abs(s.Position.x) > kRingHalf + 0.3f || std::abs(s.Position.z) > kRingHalf + 0.3f) {
            continue;
        }
        const float lift = std::max(s.Position.y, 0.0f);
        const float fade = s.Alpha * std::clamp(1.0f - lift / 2.0f, 0.0f, 1.0f);
        DrawMesh(shadow_, Place({s.Position.x, 0.004f, s.Position.z}, glm::vec3(s.Radius)),
                 {1, 1, 1, 0.5f * fade}, false);
    }
    glEnable(GL_CULL_FACE);

    // Translucent models, farthest first, writing depth so a model's own far side stays hidden.
    std::sort(translucent.begin(), translucent.end(),
              [](const Item& a, const Item& b) { return a.Depth > b.Depth; });
    glDepthMask(GL_TRUE);
    for (const Item& item : translucent) {
        DrawShape(item.Shape, item.Parent, item.Source->Object(), item.Color);
    }

    // Light rays: additive, two-sided, no depth writes.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    DrawMesh(rays_, glm::mat4(1.0f), glm::vec4(1.0f), false);

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    glUseProgram(0);
}

} // namespace ringside
