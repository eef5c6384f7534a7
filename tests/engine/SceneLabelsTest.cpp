/*
 * Builds a board with several labels, each but one ruled out for a different reason, and checks
 * that SceneLabels collects only the visible one, with its colour, line height and world position.
 * Shown flags are then switched on the parents, and each new Collect must follow the change. The
 * expected texts also fix the order of the draws.
 */
#include "platform/engine/SceneLabels.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ringside {
namespace {

std::vector<std::string> Texts(const std::vector<SceneLabelDraw>& draws) {
    std::vector<std::string> out;
    for (const SceneLabelDraw& d : draws) {
        out.emplace_back(d.Text);
    }
    return out;
}

TEST(SceneLabels, OnlyLabelsThePlayerCanSeeInTheSceneBecomeDraws) {
    World world;
    SceneObject* board = world.CreateObject("Board");
    board->GetTransform().LocalPosition = {1.0f, 2.0f, 3.0f};
    board->GetTransform().LocalScale = {2.0f, 2.0f, 2.0f};
    // The text doubles as the object's name. Each label sits 0.5 along x from its parent, so that
    // the parent's scale shows in the resulting position.
    const auto add = [&](const std::string& text, SceneObject* parent, Color color = {}) {
        SceneObject* o = world.CreateObject(text, parent);
        o->GetTransform().LocalPosition = {0.5f, 0.0f, 0.0f};
        auto* label = o->AddComponent<TextLabel>();
        label->Text = text;
        label->TextColor = color;
        label->Size = 25.0f;
        return label;
    };
    TextLabel* shown = add("shown", board, {1.0f, 0.8f, 0.2f, 1.0f});
    add("", board);                                // no text
    add("clear", board, {1.0f, 1.0f, 1.0f, 0.0f}); // fully transparent
    add("off", board)->SetEnabled(false);          // disabled
    SceneObject* hiddenParent = world.CreateObject("Hidden", board);
    // Only the parent is hidden; the label below keeps its own settings, so the collection has to
    // look at its ancestors.
    hiddenParent->SetShown(false);
    add("under a hidden parent", hiddenParent);
    SceneObject* canvasItem = world.CreateObject("Caption");
    canvasItem->AddComponent<RectTransform>();
    canvasItem->AddComponent<TextLabel>()->Text = "interface"; // the canvas painter's, not the scene's
    world.Tick(1.0 / 60.0);

    SceneLabels labels;
    const auto& draws = labels.Collect(world);
    ASSERT_EQ(Texts(draws), (std::vector<std::string>{"shown"}));
    EXPECT_EQ(draws[0].TextColor, shown->TextColor);
    EXPECT_FLOAT_EQ(draws[0].LineHeight, 0.25f);
    // The placement is the label's own world matrix: the parent's scale reaches its position.
    const Vector3 at = draws[0].Placement.Translation();
    // The board's x plus the scaled offset: 1 + 2 * 0.5 = 2. The offset has no y or z, so those
    // stay the board's 2 and 3.
    EXPECT_FLOAT_EQ(at.x, 2.0f);
    EXPECT_FLOAT_EQ(at.y, 2.0f);
    EXPECT_FLOAT_EQ(at.z, 3.0f);

    // Hiding the board takes its labels out on the next collection; showing it brings them back.
    board->SetShown(false);
    EXPECT_TRUE(labels.Collect(world).empty());
    board->SetShown(true);
    hiddenParent->SetShown(true);
    // The empty, transparent and disabled labels stay out even with both parents shown.
    EXPECT_EQ(Texts(labels.Collect(world)), (std::vector<std::string>{"shown", "under a hidden parent"}));
}

} // namespace
} // namespace ringside
