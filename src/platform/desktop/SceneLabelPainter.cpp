/*
 * Lays out label text as glyph quads in world space and draws them all with one indexed call. Draw
 * gathers the labels, Lay appends each one's quads to the shared vertex and index lists, and Draw
 * then uploads both and blends them over the scene. The lists are rebuilt on every call that gets
 * past its checks. Init must have succeeded, and Lay relies on Draw having found a current ImGui
 * context.
 */
#include "platform/desktop/SceneLabelPainter.h"

#include "platform/desktop/GlApi.h"
#include "platform/desktop/ShaderProgram.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <imgui.h>
#include <imgui_internal.h>

namespace ringside {
namespace {

const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The atlas is white glyphs in its alpha: the label's colour, shaped by the glyph.
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).a);
}
)";

// The largest baked face: scene text is seen large on the record camera and shrinks with distance.
const ImFont* LargestFont() {
    const ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    const ImFont* best = nullptr;
    for (const ImFont* font : atlas->Fonts) {
        // Null entries are skipped and the first of equally large fonts wins; with no font at all
        // the result is null, which Lay checks.
        if (font && (!best || font->FontSize > best->FontSize)) {
            best = font;
        }
    }
    return best;
}

} // namespace

SceneLabelPainter::~SceneLabelPainter() {
    // A painter that was never initialised has program_ at 0 and makes no GL calls here; otherwise
    // the context must still be current.
    if (program_ != 0) {
        glDeleteProgram(program_);
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ibo_);
    }
}

std::string SceneLabelPainter::Init(const std::string& header) {
    if (std::string error = BuildShaderProgram(header, kVertex, kFragment, "scene text shader", program_);
        !error.empty()) {
        return error;
    }
    viewProj_ = glGetUniformLocation(program_, "uViewProj");
    atlas_ = glGetUniformLocation(program_, "uAtlas");

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array remembers its index buffer, so this comes after binding vao_. Draw relies
    // on it: binding vao_ there brings ibo_ back for the index upload.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, Uv)));
    glEnableVertexAttribArray(2);
    // Normalised, so the shader reads bytes 0 to 255 as 0.0 to 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, Rgba)));
    glBindVertexArray(0);
    return {};
}

void SceneLabelPainter::Lay(const SceneLabelDraw& label) {
    const ImFont* font = LargestFont();
    if (!font || font->FontSize <= 0.0f || label.LineHeight <= 0.0f) {
        return;
    }
    // Glyph metrics are atlas pixels from the top of the line, y down; the label's origin is the
    // middle of its line, y up, in metres.
    const float scale = label.LineHeight / font->FontSize;
    // With a LineHeight of 0.2 and a 40-pixel font, scale is 0.005, so a 20-pixel advance covers
    // 0.1 m.
    const char* const begin = label.Text.data();
    const char* const end = begin + label.Text.size();
    float width = 0.0f;
    // The whole line is measured first, because centred and right-aligned text needs its width
    // before the first glyph is placed. Both loops must decode and advance alike, or the alignment
    // drifts.
    for (const char* s = begin; s < end;) {
        unsigned int c = 0;
        // Moving on by at least one byte keeps the loop from standing still if the decoder reports
        // no bytes used.
        s += std::max(1, ImTextCharFromUtf8(&c, s, end));
        if (const ImFontGlyph* glyph = font->FindGlyph(static_cast<ImWchar>(c))) {
            width += glyph->AdvanceX;
        }
    }
    // The pen stays in atlas pixels until scaled. For a width of 100 it starts at 0, at -50 when
    // centred, or at -100 when right-aligned.
    float pen = 0.0f;
    if (label.Alignment == TextAlignment::Center) {
        pen = -0.5f * width;
    } else if (label.Alignment == TextAlignment::Right) {
        pen = -width;
    }
    // Half the line height turns y-down metrics into y-up ones around the middle: with a 40-pixel
    // font, a glyph top at Y0 = 10 ends up 10 pixels above the middle.
    const float top = 0.5f * font->FontSize;
    const glm::mat4 place = glm::make_mat4(label.Placement.M);
    std::uint8_t rgba[4];
    const float channels[4] = {label.TextColor.r, label.TextColor.g, label.TextColor.b, label.TextColor.a};
    for (int i = 0; i < 4; ++i) {
        // Clamping comes first so an out-of-range channel cannot wrap round in a byte; 0.5 becomes
        // 128.
        rgba[i] = static_cast<std::uint8_t>(std::lround(std::clamp(channels[i], 0.0f, 1.0f) * 255.0f));
    }
    for (const char* s = begin; s < end;) {
        unsigned int c = 0;
        s += std::max(1, ImTextCharFromUtf8(&c, s, end));
        const ImFontGlyph* glyph = font->FindGlyph(static_cast<ImWchar>(c));
        if (!glyph) {
            continue;
        }
        // A glyph with nothing to show, such as a space, adds no quad but still moves the pen
        // below.
        if (glyph->Visible) {
            const float x0 = (pen + glyph->X0) * scale, x1 = (pen + glyph->X1) * scale;
            const float y0 = (top - glyph->Y0) * scale, y1 = (top - glyph->Y1) * scale;
            // Taken before the corners are added, since indices count from the start of the shared
            // list: the second quad has base 4 and uses 4, 5, 6, 4, 6, 7.
            const auto base = static_cast<std::uint32_t>(vertices_.size());
            const float corners[4][4] = {{x0, y0, glyph->U0, glyph->V0},
                                         {x1, y0, glyph->U1, glyph->V0},
                                         {x1, y1, glyph->U1, glyph->V1},
                                         {x0, y1, glyph->U0, glyph->V1}};
            for (const auto& k : corners) {
                // Placing corners in the world here lets labels with different placements share
                // one matrix and one draw.
                const glm::vec4 p = place * glm::vec4(k[0], k[1], 0.0f, 1.0f);
                vertices_.push_back({{p.x, p.y, p.z}, {k[2], k[3]}, {rgba[0], rgba[1], rgba[2], rgba[3]}});
            }
            for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
                indices_.push_back(base + i);
            }
        }
        pen += glyph->AdvanceX;
    }
}

void SceneLabelPainter::Draw(const World& world, const glm::mat4& viewProj, DrawCounter& counter) {
    // GetIO needs a current ImGui context, so that is tested first.
    const ImFontAtlas* atlas = ImGui::GetCurrentContext() ? ImGui::GetIO().Fonts : nullptr;
    if (program_ == 0 || !atlas || !atlas->TexID) {
        return; // the interface uploads its atlas after the first frame's scene
    }
    vertices_.clear();
    indices_.clear();
    for (const SceneLabelDraw& label : labels_.Collect(world)) {
        Lay(label);
    }
    // There may be no labels, or none with a visible glyph; leaving here keeps the GL state
    // untouched.
    if (indices_.empty()) {
        return;
    }
    glUseProgram(program_);
    glUniformMatrix4fv(viewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    glActiveTexture(GL_TEXTURE0);
    // TexID carries the GL texture name as a pointer-sized value, so it is converted back to an
    // integer.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(atlas->TexID)));
    glUniform1i(atlas_, 0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The clear parts of a glyph's quad would otherwise write depth too and could hide text drawn
    // later behind them.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Labels sit a few millimetres in front of their boards; the offset keeps them from flickering.
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the text towards the viewer: the first grows with the surface's slope,
    // the second is a constant number of smallest depth steps.
    glPolygonOffset(-1.0f, -4.0f);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
                 indices_.data(), GL_STREAM_DRAW);
    counter.AddDraw(indices_.size());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
    // The offset is global GL state and would shift filled triangles drawn later if left on.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace ringside
