#ifdef RINGSIDE_HAS_DESKTOP

#include "platform/desktop/CanvasPainter.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <memory>

namespace ringside {
namespace {

// An ImGui context with its default font, and a draw list the painter fills.
class PaintedCanvas : public ::testing::Test {
protected:
    PaintedCanvas() {
        context_ = ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr; // nothing to remember between runs
        ImGui::GetIO().Fonts->AddFontDefault();
        ImGui::GetIO().Fonts->Build();
        // A frame sets up the shared tables that rounded shapes are drawn from.
        ImGui::GetIO().DisplaySize = ImVec2(1080.0f, 1920.0f);
        ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
        ImGui::NewFrame();
        root_ = CanvasRoot(world_);
    }

    // A canvas over the whole screen of the reference layout: one unit a pixel.
    static SceneObject* CanvasRoot(World& world) {
        world.SetScreenSize(1080, 1920);
        SceneObject* root = world.CreateObject("Canvas");
        root->AddComponent<RectTransform>()->SetStretched(0, 0, 0, 0);
        root->AddComponent<Canvas>();
        return root;
    }
    ~PaintedCanvas() override {
        ImGui::EndFrame();
        ImGui::DestroyContext(context_);
    }

    // An image over the box from (x0, y0) to (x1, y1), reference units with y up.
    Image& Add(float x0, float y0, float x1, float y1) {
        SceneObject* o = world_.CreateObject("Image", root_);
        auto* rect = o->AddComponent<RectTransform>();
        rect->SetStretched(x0, y0, 1080.0f - x1, 1920.0f - y1);
        return *o->AddComponent<Image>();
    }

    ImDrawList& Paint() { return Paint(world_); }
    ImDrawList& Paint(World& world) {
        list_ = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
        list_->_ResetForNewFrame();
        list_->PushClipRectFullScreen();
        painter_.Paint(world, *list_, 1.0f);
        return *list_;
    }

    World world_;
    SceneObject* root_ = nullptr;

private:
    ImGuiContext* context_ = nullptr;
    CanvasPainter painter_;
    std::unique_ptr<ImDrawList> list_;
};

TEST_F(PaintedCanvas, HalfFilledDiscCoversHalfItsDiscAndNoCornerOfItsBox) {
    Image& disc = Add(180, 480, 900, 1200);
    disc.Sprite = "Circle";
    disc.Method = FillMethod::Radial360;
    disc.Origin = FillOrigin::Left;
    disc.Clockwise = true;
    disc.SetFillAmount(0.5f);
    const ImDrawList& dl = Paint();
    ASSERT_GT(dl.IdxBuffer.Size, 0);
    // Every triangle drawn lies inside the upper half of the disc (ImGui's y is down: the centre is
    // at y = 1920 - 840).
    const ImVec2 c(540.0f, 1080.0f);
    double area = 0.0;
    for (int i = 0; i + 2 < dl.IdxBuffer.Size; i += 3) {
        ImVec2 p[3];
        for (int k = 0; k < 3; ++k) {
            p[k] = dl.VtxBuffer[dl.IdxBuffer[i + k]].pos;
            EXPECT_LE(std::hypot(p[k].x - c.x, p[k].y - c.y), 361.0) << p[k].x << ", " << p[k].y;
            EXPECT_LE(p[k].y, c.y + 1.0f) << p[k].x << ", " << p[k].y;
        }
        area += std::abs((p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y)) * 0.5;
    }
    EXPECT_NEAR(area, 3.14159 * 360.0 * 360.0 * 0.5, 3.14159 * 360.0 * 360.0 * 0.5 * 0.02);
}

// The pendulum's stick stands on a pivot of no size and swings with the pivot's turn: what is drawn is
// the bar turned about its foot, not the upright bar.
TEST_F(PaintedCanvas, BarOnATurnedPivotIsDrawnTurnedAboutThePivot) {
    struct Case {
        float Degrees;
        ImVec2 Tip; // where the bar's far end is drawn (ImGui's y is down)
    };
    const ImVec2 foot(540.0f, 1920.0f - 840.0f);
    for (const Case c : {Case{0.0f, {540.0f, foot.y - 300.0f}}, Case{90.0f, {240.0f, foot.y}},
                         Case{-90.0f, {840.0f, foot.y}}, Case{45.0f, {540.0f - 212.1f, foot.y - 212.1f}}}) {
        SCOPED_TRACE(c.Degrees);
        World world;
        SceneObject* pivot = world.CreateObject("Pivot", CanvasRoot(world));
        pivot->AddComponent<RectTransform>()->SetCentered({0.0f, 0.0f}, {540.0f, 840.0f}, {0.0f, 0.0f});
        pivot->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, c.Degrees});
        SceneObject* bar = world.CreateObject("Bar", pivot);
        bar->AddComponent<RectTransform>()->SetCentered({0.5f, 0.5f}, {0.0f, 150.0f}, {20.0f, 300.0f});
        bar->AddComponent<Image>()->Tint = {1, 1, 1, 1};
        const ImDrawList& dl = Paint(world);
        ASSERT_GT(dl.VtxBuffer.Size, 0);
        // The drawn corner farthest from the foot is the tip's, give or take the bar's half width.
        float far = 0.0f;
        ImVec2 farthest;
        for (const ImDrawVert& v : dl.VtxBuffer) {
            const float d = std::hypot(v.pos.x - foot.x, v.pos.y - foot.y);
            if (d > far) {
                far = d;
                farthest = v.pos;
            }
        }
        EXPECT_NEAR(far, std::hypot(300.0f, 10.0f), 1.5f);
        EXPECT_LT(std::hypot(farthest.x - c.Tip.x, farthest.y - c.Tip.y), 12.0f)
            << farthest.x << ", " << farthest.y;
    }
}

} // namespace
} // namespace ringside

#endif
