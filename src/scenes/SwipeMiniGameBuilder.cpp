#include "scenes/SwipeMiniGameBuilder.h"

#include "core/GameEnums.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputSurface.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/World.h"
#include "scenes/FightSceneTuning.h"
#include "scenes/InterfaceParts.h"

#include <string>

namespace ringside {
namespace {
using namespace ui;

// Reference-layout units. The catcher takes the lower two thirds, where a thumb swipes.
constexpr float kCatcherTopInset = 640.0f;
constexpr Vector2 kArrowCenter{0.0f, -260.0f};
constexpr Vector2 kArrowSize{300.0f, 300.0f};
constexpr float kMarkerInset = 120.0f;
constexpr Vector2 kMarkerSize{200.0f, 200.0f};
constexpr Vector2 kTextCenter{0.0f, -500.0f};
constexpr Vector2 kTextSize{1000.0f, 130.0f};
constexpr Vector2 kPlateSize{960.0f, 150.0f};
constexpr float kTextFontSize = 84.0f;
// Half the screen's height in world units: a swipe of 0.5 is a twentieth of the screen's height.
constexpr float kCameraHalfHeight = 5.0f;

SceneObject* Picture(World& world, const std::string& name, SceneObject* parent, Vector2 anchor,
                     Vector2 center, Vector2 size, const std::string& icon, Color tint) {
    SceneObject* o = Box(world, name, parent, anchor, center, size);
    Icon(o, tint, icon);
    return o;
}
} // namespace

SwipeMiniGame* BuildSwipeMiniGame(World& world, const FightSceneTuning& tuning, FighterController* player,
                                  FighterController* enemy) {
    SceneObject* cameraObject = world.CreateObject("SwipeUICamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->OrthographicSize = kCameraHalfHeight;

    const MiniGameLayer layer =
        MiniGameOverlay(world, "SwipeMiniGame", "SwipeClickCatcher", kCatcherTopInset);
    SceneObject* root = layer.Root;

    // A swing from the left is dodged by swiping right: each arrow and each side marker points the
    // way the finger must go.
    const InterfaceIcons& icons = tuning.Icons;
    const Color hint = icons.SwipeHint;
    SceneObject* arrows = Box(world, "ShowArrowParent", root, {0.5f, 0.5f}, kArrowCenter, kArrowSize);
    SceneObject* leftToRight = Picture(world, "LeftToRightArrow", arrows, {0.5f, 0.5f}, {0.0f, 0.0f},
                                       kArrowSize, icons.SwipeRight, hint);
    SceneObject* rightToLeft = Picture(world, "RightToLeftArrow", arrows, {0.5f, 0.5f}, {0.0f, 0.0f},
                                       kArrowSize, icons.SwipeLeft, hint);

    SceneObject* markers = Full(world, "ShowDirectionParent", root);
    SceneObject* left = Picture(world, "DirectionLeft", markers, {0.0f, 0.5f}, {kMarkerInset, 0.0f},
                                kMarkerSize, icons.SideLeft, hint);
    SceneObject* right = Picture(world, "DirectionRight", markers, {1.0f, 0.5f}, {-kMarkerInset, 0.0f},
                                 kMarkerSize, icons.SideRight, hint);

    // A dark plate under the prompt, so it reads on every floor colour of the levels.
    SceneObject* prompt = Centered(world, "SwipeToDodgePlate", root, kTextCenter, kPlateSize);
    Paint(prompt, icons.SwipePlate, kRoundedRect);
    Text(Centered(world, "SwipeToDodgeText", prompt, {0.0f, 0.0f}, kTextSize), Term(LocalizationKeys::SwipeToDodge),
         kTextFontSize, icons.SwipeText);

    auto* swipe = root->AddComponent<SwipeMiniGame>();
    swipe->ClickCatcher = layer.Catcher;
    swipe->CurrentCanvasGroup = layer.Group;
    swipe->CurCanv = layer.Layer;
    swipe->AllDificulties = tuning.SwipeDifficulties;
    swipe->UICamera = camera;
    swipe->ShowArrowParent = arrows;
    swipe->ShowDirectionParent = markers;
    swipe->DirectionLeft = left;
    swipe->DirectionRight = right;
    swipe->LeftToRightArrow = leftToRight;
    swipe->RightToLeftArrow = rightToLeft;
    swipe->PlayerFighter = player;
    swipe->EnemyFighter = enemy;
    layer.Surface->Pressed.Add(swipe, &SwipeMiniGame::OnPress);
    layer.Surface->Released.Add(swipe, &SwipeMiniGame::OnUnPress);
    return swipe;
}

} // namespace ringside
