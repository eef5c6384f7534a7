/*
 * Turns gathered particle quads into two triangles each and draws each pass with a single additive
 * draw call. DrawScene and DrawInterface both clear the shared vertex list, fill it through
 * AddQuad and hand it to Flush; they differ in how a quad is oriented, which matrix applies and
 * whether depth is tested. Init has to succeed first, and until then both passes return without
 * drawing.
 */
#include "platform/desktop/ParticlePainter.h"

#include "platform/desktop/GlApi.h"
#include "platform/desktop/ShaderProgram.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/World.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace ringside {
namespace {

const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// A hot centre that falls off smoothly to nothing at the quad's inscribed circle.
const char* kFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = clamp(1.0 - length(vCorner), 0.0, 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * d * d);
}
)";

glm::vec4 ToVec(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

} // namespace

// Init sets ready_ last, so a painter that never finished it makes no GL calls here. Otherwise the
// GL context must still be current.
ParticlePainter::~ParticlePainter() {
    if (!ready_) {
        return;
    }
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

std::string ParticlePainter::Init(bool gles) {
    const std::string header = ShaderHeader(gles);
    std::string error = BuildShaderProgram(header, kVertex, kFragment, "particle shader", program_);
    if (!error.empty()) {
        return error;
    }
    viewProj_ = glGetUniformLocation(program_, "uViewProj");

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    // Each pointer call records the buffer bound at that moment, so vbo_ has to be bound before
    // these. The locations match the layout lines in kVertex.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, Corner)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, Color)));
    glBindVertexArray(0);
    ready_ = true;
    return {};
}

// right and up are half the quad's width and height as vectors, so the corners lie at centre ±
// right ± up. Corner goes along unscaled for the falloff: halfway out d is 0.5 and alpha is
// multiplied by 0.25.
void ParticlePainter::AddQuad(glm::vec3 centre, glm::vec3 right, glm::vec3 up, glm::vec4 color) {
    const glm::vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const glm::vec2 k : corners) {
        const glm::vec3 p = centre + right * k.x + up * k.y;
        vertices_.push_back({{p.x, p.y, p.z}, {k.x, k.y}, {color.r, color.g, color.b, color.a}});
    }
}

void ParticlePainter::Flush(const glm::mat4& viewProj, DrawCounter& counter) {
    if (vertices_.empty()) {
        return;
    }
    glUseProgram(program_);
    glUniformMatrix4fv(viewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    // Adding light gives the same sum in any order, so the quads need no sorting.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    // Without depth writes, overlapping quads do not cut pieces out of each other.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    counter.AddDraw(vertices_.size());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    glUseProgram(0);
    // A depth clear obeys this mask, so leaving it off would keep the next frame's clear from
    // working.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void ParticlePainter::DrawScene(const std::vector<ParticleQuad>& quads, const glm::mat4& viewProj,
                                const glm::mat4& camera, DrawCounter& counter) {
    if (!ready_ || quads.empty()) {
        return;
    }
    vertices_.clear();
    // The first two columns of the camera's world matrix are its right and up axes; normalising
    // keeps a scaled camera from resizing the particles.
    const glm::vec3 right = glm::normalize(glm::vec3(camera[0]));
    const glm::vec3 up = glm::normalize(glm::vec3(camera[1]));
    for (const ParticleQuad& q : quads) {
        const float h = 0.5f * q.Size;
        AddQuad({q.Centre.x, q.Centre.y, q.Centre.z}, right * h, up * h, ToVec(q.Tint));
    }
    glEnable(GL_DEPTH_TEST);
    Flush(viewProj, counter);
}

void ParticlePainter::DrawInterface(const std::vector<ParticleQuad>& quads, const World& world,
                                    int pixelWidth, int pixelHeight, DrawCounter& counter) {
    if (!ready_ || quads.empty()) {
        return;
    }
    vertices_.clear();
    const float scale = Canvas::InterfaceScale(world); // pixels per interface unit
    for (const ParticleQuad& q : quads) {
        const Vector2 c = Canvas::InterfaceToScreen(world, {q.Centre.x, q.Centre.y});
        // Half the size in pixels: a Size of 10 at 2 pixels per unit gives h = 10, a quad 20
        // pixels wide.
        const float h = 0.5f * q.Size * scale;
        AddQuad({c.x, c.y, 0.0f}, {h, 0.0f, 0.0f}, {0.0f, h, 0.0f}, ToVec(q.Tint));
    }
    glDisable(GL_DEPTH_TEST);
    glViewport(0, 0, pixelWidth, pixelHeight);
    // This ortho form keeps z from -1 to 1, so quads at z = 0 are inside. Its origin is
    // bottom-left with y up.
    Flush(glm::ortho(0.0f, static_cast<float>(pixelWidth), 0.0f, static_cast<float>(pixelHeight)), counter);
}

} // namespace ringside
