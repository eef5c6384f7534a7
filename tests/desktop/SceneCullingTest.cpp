#ifdef RINGSIDE_HAS_DESKTOP

#include "platform/desktop/MeshBuilder.h"
#include "platform/desktop/SceneRenderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace ringside {
namespace {

// A camera at the origin looking down -z (GL's own convention), 60 degrees, square.
glm::mat4 ViewProj() {
    return glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 100.0f);
}

TEST(SceneCulling, KeepsBoxesInFrontAndDropsBoxesBehindOrBeside) {
    const glm::mat4 vp = ViewProj();
    EXPECT_TRUE(SceneRenderer::BoxMayShow(vp, {-1, -1, -11}, {1, 1, -9}));
    EXPECT_FALSE(SceneRenderer::BoxMayShow(vp, {-1, -1, 5}, {1, 1, 8}));       // behind
    EXPECT_FALSE(SceneRenderer::BoxMayShow(vp, {20, -1, -11}, {22, 1, -9}));   // far to the right
    EXPECT_FALSE(SceneRenderer::BoxMayShow(vp, {-1, -1, -300}, {1, 1, -200})); // past the far plane
}

TEST(SceneCulling, KeepsBoxesThatOnlyReachIntoView) {
    const glm::mat4 vp = ViewProj();
    // Centre far outside to the right, but the near corner crosses the left edge of the view.
    EXPECT_TRUE(SceneRenderer::BoxMayShow(vp, {5, -1, -10}, {40, 1, -9}));
    // Straddles the camera: mostly behind, a sliver in front.
    EXPECT_TRUE(SceneRenderer::BoxMayShow(vp, {-1, -1, -0.5f}, {1, 1, 30}));
    // Encloses the whole view.
    EXPECT_TRUE(SceneRenderer::BoxMayShow(vp, {-500, -500, -500}, {500, 500, 500}));
}

TEST(MeshPlacement, PlacedCopyMatchesTheShapeTransformedAndTinted) {
    MeshBuilder unit;
    unit.AddBox(glm::mat4(1.0f), glm::vec4(1.0f));
    MeshBuilder frame;
    frame.AddBox(glm::mat4(1.0f), glm::vec4(1.0f)); // something already there: indices must shift
    const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), {3, 0, 0}), {2, 1, 1});
    frame.AppendPlaced(unit, model, {1.0f, 0.5f, 0.0f, 0.5f});
    ASSERT_EQ(frame.Vertices.size(), 2 * unit.Vertices.size());
    ASSERT_EQ(frame.Indices.size(), 2 * unit.Indices.size());
    const auto base = static_cast<std::uint32_t>(unit.Vertices.size());
    for (std::size_t i = 0; i < unit.Indices.size(); ++i) {
        EXPECT_EQ(frame.Indices[unit.Indices.size() + i], unit.Indices[i] + base);
    }
    for (std::size_t i = 0; i < unit.Vertices.size(); ++i) {
        const MeshVertex& from = unit.Vertices[i];
        const MeshVertex& to = frame.Vertices[base + i];
        EXPECT_FLOAT_EQ(to.Position[0], from.Position[0] * 2 + 3);
        EXPECT_FLOAT_EQ(to.Position[1], from.Position[1]);
        // Normals go by the inverse transpose: a face along x keeps pointing along x.
        EXPECT_NEAR(to.Normal[0] * from.Normal[0] >= 0 ? 1 : -1, 1, 0);
        EXPECT_NEAR(to.Normal[1], from.Normal[1], 1e-6f);
        EXPECT_EQ(to.Rgba[0], 255);
        EXPECT_EQ(to.Rgba[1], 128);
        EXPECT_EQ(to.Rgba[2], 0);
        EXPECT_EQ(to.Rgba[3], 128);
    }
    frame.Clear();
    EXPECT_TRUE(frame.Vertices.empty());
    EXPECT_TRUE(frame.Indices.empty());
}

} // namespace
} // namespace ringside

#endif
