#pragma once

#include "platform/desktop/DrawCounter.h"
#include "platform/engine/SceneLabels.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace ringside {

class World;

// Draws the text labels of the 3D scene as textured quads from the interface font atlas, in the
// scene's depth (tested, not written, so a board behind a label never hides it and a body in front
// does), blended over what is drawn. Nothing until the atlas has been uploaded once.
class SceneLabelPainter {
public:
    SceneLabelPainter() = default;
    ~SceneLabelPainter();
    SceneLabelPainter(const SceneLabelPainter&) = delete;
    SceneLabelPainter& operator=(const SceneLabelPainter&) = delete;

    // Needs a current GL context; `header` is the shader version line the scene uses. Returns an
    // empty string or what failed.
    std::string Init(const std::string& header);
    // viewProj: the scene's GL clip matrix of this frame.
    void Draw(const World& world, const glm::mat4& viewProj, DrawCounter& counter);

private:
    struct Vertex {
        float Position[3];
        float Uv[2];
        std::uint8_t Rgba[4];
    };
    void Lay(const SceneLabelDraw& label);

    SceneLabels labels_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::uint32_t program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
    int viewProj_ = -1, atlas_ = -1;
};

} // namespace ringside
