#pragma once

#include "platform/desktop/DrawCounter.h"
#include "platform/engine/ParticleDraws.h"
#include <cstdint>
#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace ringside {

class World;

// Draws the quads that ParticleDraws gathered, each a soft round spot blended additively. Scene quads
// face the camera and are hidden by what stands in front of them; interface quads are drawn over the
// interface. OpenGL ES 3.0 subset.
class ParticlePainter {
public:
    ParticlePainter() = default;
    ~ParticlePainter();
    ParticlePainter(const ParticlePainter&) = delete;
    ParticlePainter& operator=(const ParticlePainter&) = delete;

    // Needs a current GL context. Returns an empty string or what failed.
    std::string Init(bool gles);
    // After the scene, with its depth buffer: `camera` is the camera's world matrix (for facing).
    void DrawScene(const std::vector<ParticleQuad>& quads, const glm::mat4& viewProj, const glm::mat4& camera,
                   DrawCounter& counter);
    // After the interface; the quads are in interface units.
    void DrawInterface(const std::vector<ParticleQuad>& quads, const World& world, int pixelWidth,
                       int pixelHeight, DrawCounter& counter);

private:
    struct Vertex {
        float Position[3];
        float Corner[2]; // -1..1 across the quad, for the round falloff
        float Color[4];
    };
    void AddQuad(glm::vec3 centre, glm::vec3 right, glm::vec3 up, glm::vec4 color);
    void Flush(const glm::mat4& viewProj, DrawCounter& counter);

    std::uint32_t program_ = 0, vao_ = 0, vbo_ = 0;
    int viewProj_ = -1;
    std::vector<Vertex> vertices_; // this pass's quads, reused from frame to frame
    bool ready_ = false;
};

} // namespace ringside
