#ifdef RINGSIDE_HAS_DESKTOP

#include "platform/desktop/MeshBuilder.h"
#include "platform/desktop/SceneRenderer.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <map>
#include <tuple>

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

// Each triangle's edges by vertex position (copies along a seam or at a pole are one point): a
// closed surface has every edge once in each direction, and no triangle without area.
void ExpectClosedWithoutFlatTriangles(const MeshBuilder& mesh) {
    using Point = std::tuple<long, long, long>;
    auto point = [&](std::uint32_t i) {
        const float* p = mesh.Vertices[i].Position;
        return Point{std::lround(p[0] * 1e4f), std::lround(p[1] * 1e4f), std::lround(p[2] * 1e4f)};
    };
    std::map<std::pair<Point, Point>, int> edges;
    for (std::size_t t = 0; t + 2 < mesh.Indices.size(); t += 3) {
        const Point corner[3] = {point(mesh.Indices[t]), point(mesh.Indices[t + 1]),
                                 point(mesh.Indices[t + 2])};
        ASSERT_TRUE(corner[0] != corner[1] && corner[1] != corner[2] && corner[2] != corner[0])
            << "triangle " << t / 3 << " has no area";
        for (int e = 0; e < 3; ++e) {
            ++edges[{corner[e], corner[(e + 1) % 3]}];
        }
    }
    for (const auto& [edge, count] : edges) {
        EXPECT_EQ(count, 1);
        EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << "an open edge";
    }
}

TEST(MeshShapes, SpheresAndCapsulesAreClosedAndHaveNoFlatTriangles) {
    const glm::vec4 white(1.0f);
    for (int slices : {6, 8, 20}) {
        SCOPED_TRACE(slices);
        MeshBuilder sphere;
        sphere.AddSphere(glm::mat4(1.0f), white, slices, (slices * 12 + 10) / 20);
        ExpectClosedWithoutFlatTriangles(sphere);
        // A capsule as the renderer builds it: an open tube between two hemispheres.
        MeshBuilder capsule;
        capsule.AddCylinder(glm::mat4(1.0f), white, slices, false);
        const int stacks = (slices * 6 + 10) / 20;
        capsule.AddSphere(glm::translate(glm::mat4(1.0f), {0, 0.5f, 0}), white, slices, stacks, 0.0f, 1.0f);
        capsule.AddSphere(glm::translate(glm::mat4(1.0f), {0, -0.5f, 0}), white, slices, stacks, -1.0f, 0.0f);
        ExpectClosedWithoutFlatTriangles(capsule);
        MeshBuilder cylinder;
        cylinder.AddCylinder(glm::mat4(1.0f), white, slices);
        ExpectClosedWithoutFlatTriangles(cylinder);
    }
}

} // namespace
} // namespace ringside

#endif
