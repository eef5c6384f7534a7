#ifdef RINGSIDE_HAS_DESKTOP

#include "platform/desktop/CanvasPainter.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/IconSet.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputSurface.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/TextLabel.h"
#include "support/FightWorld.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace ringside::testing {
namespace {

// What the painter drew for one object, in screen pixels (y down).
struct Drawn {
    bool Any = false;
    ImVec2 Min{1e9f, 1e9f};
    ImVec2 Max{-1e9f, -1e9f};
    unsigned MaxAlpha = 0; // of the strongest vertex, 0 to 255

    bool Inside(const Drawn& outer, float slack = 0.0f) const {
        return Min.x >= outer.Min.x - slack && Min.y >= outer.Min.y - slack && Max.x <= outer.Max.x + slack &&
               Max.y <= outer.Max.y + slack;
    }
};

std::string Describe(const Drawn& d) {
    return "[" + std::to_string(d.Min.x) + ", " + std::to_string(d.Min.y) + "] - [" +
           std::to_string(d.Max.x) + ", " + std::to_string(d.Max.y) + "]";
}

// Paints the fight scene's interface through the window's own painter, one object at a time (every
// other image and text switched off), so the vertices drawn are that object's own.
class MenuPainting {
public:
    explicit MenuPainting(World& world) : world_(world) {
        ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr;
        iconError_ = IconSet::Instance().Load("icons.json");
    }
    ~MenuPainting() { ImGui::DestroyContext(); }
    MenuPainting(const MenuPainting&) = delete;
    MenuPainting& operator=(const MenuPainting&) = delete;

    // Sets the screen size; returns the painter's font problem, or an empty text.
    std::string Resize(int width, int height) {
        if (!iconError_.empty()) {
            return iconError_;
        }
        world_.SetScreenSize(width, height);
        painter_.PrepareFonts(Canvas::InterfaceScale(world_));
        ImGui::GetIO().DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
        return painter_.FontError();
    }

    Drawn Paint(SceneObject& target) {
        // Only the target's own image and text stay enabled; nothing is hidden, so no fade restarts.
        std::vector<Component*> others;
        auto keepOnly = [&](auto* component) {
            if (&component->Object() != &target && component->IsEnabled()) {
                component->SetEnabled(false);
                others.push_back(component);
            }
        };
        for (Image* image : world_.FindComponents<Image>()) {
            keepOnly(image);
        }
        for (TextLabel* label : world_.FindComponents<TextLabel>()) {
            keepOnly(label);
        }
        const std::vector<ImDrawVert> vertices = PaintFrame();
        for (Component* component : others) {
            component->SetEnabled(true);
        }
        Drawn d;
        for (const ImDrawVert& v : vertices) {
            d.Any = true;
            d.Min = {std::min(d.Min.x, v.pos.x), std::min(d.Min.y, v.pos.y)};
            d.Max = {std::max(d.Max.x, v.pos.x), std::max(d.Max.y, v.pos.y)};
            d.MaxAlpha = std::max(d.MaxAlpha, static_cast<unsigned>(v.col >> IM_COL32_A_SHIFT) & 0xFFu);
        }
        return d;
    }

    // The object's layout box in screen pixels.
    Drawn Box(const SceneObject& o) const {
        const Rect r = o.GetComponent<RectTransform>()->WorldRect();
        const float s = Canvas::InterfaceScale(world_);
        const auto h = static_cast<float>(world_.ScreenHeight());
        Drawn d;
        d.Any = true;
        d.Min = {r.Min.x * s, h - r.Max.y * s};
        d.Max = {r.Max.x * s, h - r.Min.y * s};
        return d;
    }

private:
    std::vector<ImDrawVert> PaintFrame() {
        ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
        ImGui::NewFrame();
        ImDrawList& dl = *ImGui::GetBackgroundDrawList();
        painter_.Paint(world_, dl, 1.0f);
        std::vector<ImDrawVert> vertices(dl.VtxBuffer.begin(), dl.VtxBuffer.end());
        ImGui::EndFrame();
        return vertices;
    }

    World& world_;
    CanvasPainter painter_;
    std::string iconError_;
};

// The objects of the open menu that draw something: shown images and texts.
std::vector<SceneObject*> DrawnParts(SceneObject& panel) {
    std::vector<SceneObject*> parts;
    std::vector<SceneObject*> open{&panel};
    while (!open.empty()) {
        SceneObject* o = open.back();
        open.pop_back();
        if (!o->IsShown()) {
            continue;
        }
        for (SceneObject* child : o->Children()) {
            open.push_back(child);
        }
        const auto* label = o->GetComponent<TextLabel>();
        if (o != &panel && (o->GetComponent<Image>() || (label && !label->Text.empty()))) {
            parts.push_back(o);
        }
    }
    return parts;
}

// The button an object belongs to: the nearest object at or above it that takes taps, below the panel.
const SceneObject* ButtonOf(const SceneObject& o, const SceneObject& panel) {
    for (const SceneObject* up = &o; up && up != &panel; up = up->Parent()) {
        if (up->GetComponent<InputSurface>()) {
            return up;
        }
    }
    return nullptr;
}

class MiniGameMenuPaint : public ::testing::Test {
protected:
    void SetUp() override {
        fight.Controller().OnOffMinigamesGrid();
        fight.Step(); // the waiting screen begins to fade in
        ASSERT_TRUE(fight.StepUntil(
            [&] { return CanvasGroup::EffectiveAlpha(*fight.GetWorld().Find("MiniGamesGrid")) == 1.0f; }));
        // Choices that show the notes and the words on the buttons.
        fight.TapObject("AttackButton3");
        fight.Step();
        fight.TapObject("DodgeButton0");
        fight.Step();
    }

    void Tap(const std::string& name) {
        fight.TapObject(name);
        fight.Step();
    }

    FightWorld fight;
};

TEST_F(MiniGameMenuPaint, EverythingDrawnLiesInsideThePanelAndEveryCaptionInsideItsBox) {
    World& world = fight.GetWorld();
    SceneObject& panel = *world.Find("MenuPanel");
    MenuPainting painting(world);
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1080, 2340}, std::pair{1280, 720}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_EQ(painting.Resize(w, h), "");
        Drawn screen;
        screen.Max = {static_cast<float>(w), static_cast<float>(h)};
        screen.Min = {0.0f, 0.0f};
        const Drawn panelDrawn = painting.Paint(panel);
        ASSERT_TRUE(panelDrawn.Any);
        EXPECT_TRUE(panelDrawn.Inside(screen)) << Describe(panelDrawn);
        int captions = 0;
        for (SceneObject* part : DrawnParts(panel)) {
            SCOPED_TRACE(part->Name());
            const Drawn drawn = painting.Paint(*part);
            ASSERT_TRUE(drawn.Any) << "nothing drawn";
            EXPECT_TRUE(drawn.Inside(panelDrawn))
                << Describe(drawn) << " outside the panel " << Describe(panelDrawn);
            const auto* label = part->GetComponent<TextLabel>();
            if (!label) {
                continue;
            }
            ++captions;
            if (part->Name().find("HowTo") != std::string::npos && w == 540) {
                // Read at arm's length on the smallest phone: the old sub-labels were 11 pixels tall.
                EXPECT_GE(drawn.Max.y - drawn.Min.y, 14.0f)
                    << "\"" << label->Text << "\" " << Describe(drawn);
            }
            // The dark outline may reach a few pixels past the glyphs.
            const float outline = std::max(1.0f, label->Size * Canvas::InterfaceScale(world) * 0.05f) + 1.0f;
            const Drawn box = painting.Box(*part);
            EXPECT_TRUE(drawn.Min.x >= box.Min.x - outline && drawn.Max.x <= box.Max.x + outline)
                << "\"" << label->Text << "\" " << Describe(drawn) << " wider than its box " << Describe(box);
            if (const SceneObject* button = ButtonOf(*part, panel)) {
                SceneObject* faceObject = world.Find(button->Name() + "Face");
                ASSERT_NE(faceObject, nullptr) << button->Name();
                const Drawn face = painting.Paint(*faceObject);
                EXPECT_TRUE(drawn.Inside(face, outline)) << "\"" << label->Text << "\" " << Describe(drawn)
                                                         << " leaves its button " << Describe(face);
            }
        }
        // Title, three section titles, nine game names, nine lines of how to play, six levels and two
        // notes.
        EXPECT_EQ(captions, 30);
    }
}

// What the player sees of the difficulty captions after choosing games: faded while neither chosen
// game takes the level, at full strength while one does.
TEST_F(MiniGameMenuPaint, DifficultyCaptionsAreDrawnFadedWhileNoChosenGameTakesTheLevel) {
    World& world = fight.GetWorld();
    MenuPainting painting(world);
    ASSERT_EQ(painting.Resize(540, 960), "");
    const struct {
        const char* Attack;
        const char* Dodge;
        bool Faded;
    } cases[] = {
        {"AttackButton3", "DodgeButton6", true},  // pendulum, swipe
        {"AttackButton6", "DodgeButton0", true},  // slingshot, slow-motion dodge
        {"AttackButton3", "DodgeButton0", true},  // pendulum, slow-motion dodge
        {"AttackButton0", "DodgeButton6", false}, // aim, swipe
        {"AttackButton5", "DodgeButton0", false}, // widen, slow-motion dodge
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Attack) + " " + c.Dodge);
        Tap(c.Attack);
        Tap(c.Dodge);
        for (const char* level :
             {"DifficultySuperEasyName", "DifficultyNormalName", "DifficultyImpossibleName"}) {
            const Drawn drawn = painting.Paint(*world.Find(level));
            ASSERT_TRUE(drawn.Any) << level;
            if (c.Faded) {
                EXPECT_LE(drawn.MaxAlpha, 0.36 * 255) << level;
            } else {
                EXPECT_EQ(drawn.MaxAlpha, 255u) << level;
            }
        }
        const Drawn title = painting.Paint(*world.Find("DifficultyTitle"));
        EXPECT_EQ(title.MaxAlpha <= 0.36 * 255, c.Faded);
    }
}

} // namespace
} // namespace ringside::testing

#endif
