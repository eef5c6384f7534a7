#pragma once

#include "platform/engine/ParticleSystem.h"
#include <cstdint>
#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace ringside {

class World;

// Draws the particle bursts that are showing: every particle and impact flash as a soft round quad,
// blended additively. Bursts in the 3D scene face the camera and are hidden by what stands in front
// of them; bursts under an interface canvas are drawn over the interface. OpenGL ES 3.0 subset.
class ParticlePainter {
public:
    ParticlePainter() = default;
    ~ParticlePainter();
    ParticlePainter(const ParticlePainter&) = delete;
    ParticlePainter& operator=(const ParticlePainter&) = delete;

    // Needs a current GL context. Returns an empty string or what failed.
    std::string Init(bool gles);
    // After the scene, with its depth buffer: `camera` is the camera's world matrix (for facing).
    void DrawScene(const World& world, const glm::mat4& viewProj, const glm::mat4& camera);
    // After the interface, in screen pixels.
    void DrawInterface(const World& world, int pixelWidth, int pixelHeight);

private:
    struct Vertex {
        float Position[3];
        float Corner[2]; // -1..1 across the quad, for the round falloff
        float Color[4];
    };
    void AddQuad(glm::vec3 centre, glm::vec3 right, glm::vec3 up, glm::vec4 color);
    void Flush(const glm::mat4& viewProj);

    std::uint32_t program_ = 0, vao_ = 0, vbo_ = 0;
    int viewProj_ = -1;
    std::vector<Vertex> vertices_;           // this pass's quads, reused from frame to frame
    std::vector<ParticleSystem::Live> live_; // one burst's particles, likewise
    bool ready_ = false;
};

} // namespace ringside
