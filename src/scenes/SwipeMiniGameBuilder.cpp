/*
 * Builds the swipe dodge's camera and overlay and fills in one SwipeMiniGame component with them.
 * Arrows and side markers each hang under a parent of their own, and the component receives both
 * the parents and the single pictures, so it can reach a whole group or one side of it. Press and
 * release are connected last, once every field is set.
 */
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

// Makes a box holding one tinted icon. `anchor` is a point of the parent, from 0 to 1 on each
// axis, and `center` is the offset from that point.
SceneObject* Picture(World& world, const std::string& name, SceneObject* parent, Vector2 anchor,
                     Vector2 center, Vector2 size, const std::string& icon, Color tint) {
    SceneObject* o = Box(world, name, parent, anchor, center, size);
    Icon(o, tint, icon);
    return o;
}
} // namespace

SwipeMiniGame* BuildSwipeMiniGame(World& world, const FightSceneTuning& tuning, FighterController* player,
                                  FighterController* enemy) {
    const SwipeLayout& l = tuning.Swipe;
    SceneObject* cameraObject = world.CreateObject("SwipeUICamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    // An orthographic size is half the visible height, so 5 makes the screen 10 world units high,
    // whatever its number of pixels.
    camera->OrthographicSize = l.CameraHalfHeight;

    const MiniGameLayer layer =
        MiniGameOverlay(world, "SwipeMiniGame", "SwipeClickCatcher", l.CatcherTopInset);
    SceneObject* root = layer.Root;

    // A swing from the left is dodged by swiping right: each arrow and each side marker points the
    // way the finger must go.
    const InterfaceIcons& icons = tuning.Icons;
    const Color hint = icons.SwipeHint;
    // The arrow box is placed once by the layout. Both arrows then sit at its middle in its full
    // size, so they cover the same spot and are meant to be shown one at a time.
    SceneObject* arrows = Box(world, "ShowArrowParent", root, l.Arrows);
    SceneObject* leftToRight = Picture(world, "LeftToRightArrow", arrows, {0.5f, 0.5f}, {0.0f, 0.0f},
                                       l.Arrows.Size, icons.SwipeRight, hint);
    SceneObject* rightToLeft = Picture(world, "RightToLeftArrow", arrows, {0.5f, 0.5f}, {0.0f, 0.0f},
                                       l.Arrows.Size, icons.SwipeLeft, hint);

    // This parent fills the root, so that the anchors of the two markers below fall on the left
    // and right edges; a smaller parent would pull both markers inwards.
    SceneObject* markers = Full(world, "ShowDirectionParent", root);
    // Anchored to the left edge, with a positive offset leading inwards: an inset of 120 puts the
    // marker at x = 120.
    SceneObject* left = Picture(world, "DirectionLeft", markers, {0.0f, 0.5f}, {l.MarkerInset, 0.0f},
                                l.MarkerSize, icons.SideLeft, hint);
    // Anchored to the right edge, so the offset is negated: the same inset of 120 gives x = 960 at
    // a width of 1080, mirroring the left marker.
    SceneObject* right = Picture(world, "DirectionRight", markers, {1.0f, 0.5f}, {-l.MarkerInset, 0.0f},
                                 l.MarkerSize, icons.SideRight, hint);

    // A dark plate under the prompt, so it reads on every floor colour of the levels.
    SceneObject* prompt = Centered(world, "SwipeToDodgePlate", root, l.PromptCenter, l.PlateSize);
    Paint(prompt, icons.SwipePlate, kRoundedRect);
    // The text is a child of the plate and centred on it, so moving the prompt's centre in the
    // layout moves both.
    Text(Centered(world, "SwipeToDodgeText", prompt, {0.0f, 0.0f}, l.TextSize),
         Term(LocalizationKeys::SwipeToDodge), l.PromptFontSize, icons.SwipeText);

    auto* swipe = root->AddComponent<SwipeMiniGame>();
    swipe->ClickCatcher = layer.Catcher;
    swipe->CurrentCanvasGroup = layer.Group;
    swipe->CurCanv = layer.Layer;
    // The difficulties come from the fight tuning itself and not from the layout, which holds only
    // sizes, places and the camera's height.
    swipe->AllDificulties = tuning.SwipeDifficulties;
    swipe->UICamera = camera;
    swipe->ShowArrowParent = arrows;
    swipe->ShowDirectionParent = markers;
    swipe->DirectionLeft = left;
    swipe->DirectionRight = right;
    swipe->LeftToRightArrow = leftToRight;
    swipe->RightToLeftArrow = rightToLeft;
    // Both fighters are only passed on here and never used by this function; the pointers must
    // stay good for as long as the mini-game uses them.
    swipe->PlayerFighter = player;
    swipe->EnemyFighter = enemy;
    // Both events come from the same surface, so a swipe has to begin on the catcher's area, which
    // leaves the top of the screen free.
    layer.Surface->Pressed.Add(swipe, &SwipeMiniGame::OnPress);
    layer.Surface->Released.Add(swipe, &SwipeMiniGame::OnUnPress);
    return swipe;
}

} // namespace ringside
