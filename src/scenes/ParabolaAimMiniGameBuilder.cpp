/*
 * Assembles the slingshot overlay and hands it to one ParabolaAimMiniGame component on the
 * overlay's root. The geometry comes from tuning.Slingshot, while the grade colours come from the
 * fight tuning itself. The objects are made first, then the component is given pointers to them
 * along with its limits, and the catcher's press and release are bound last, so its fields are
 * filled before any input is wired to it.
 */
#include "scenes/ParabolaAimMiniGameBuilder.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputSurface.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/World.h"
#include "scenes/InterfaceParts.h"

#include <string>

namespace ringside {
namespace {
using namespace ui;

// Anchors the object to its parent's centre with no offset, then places it through LocalPosition,
// so the tuning's points are used as local coordinates without conversion.
SceneObject* Point(World& world, const std::string& name, SceneObject* parent, Vector2 at, Vector2 size) {
    SceneObject* o = Centered(world, name, parent, {0.0f, 0.0f}, size);
    o->GetTransform().LocalPosition = {at.x, at.y, 0.0f};
    return o;
}
} // namespace

ParabolaAimMiniGame* BuildParabolaAimMiniGame(World& world, const FightSceneTuning& tuning) {
    const ParabolaAimTuning& s = tuning.Slingshot;
    SceneObject* cameraObject = world.CreateObject("ParabolaUICamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    // An orthographic size is half the view's height, so the default of 5 shows 10 world units
    // from top to bottom.
    camera->OrthographicSize = s.CameraHalfHeight;

    const MiniGameLayer layer =
        MiniGameOverlay(world, "ParabolaAimMiniGame", "ParabolaClickCatcher", s.CatcherTopInset);
    SceneObject* root = layer.Root;

    // One space for the aim, the control points and the dots, so distances between them compare.
    SceneObject* space = Point(world, "ParabolaSpace", root, {0.0f, 0.0f}, {0.0f, 0.0f});
    SceneObject* start = Point(world, "ParabolaStartPoint", space, s.StartPoint, s.GripSize);
    Paint(start, WithAlpha(tuning.NotBadColor, s.GripAlpha), kCircle);
    // The middle and final points have no size and no picture. They exist for their transforms,
    // which the component receives below as the curve's control points.
    SceneObject* mid = Point(world, "ParabolaMidPoint", space, s.MidPoint, {0.0f, 0.0f});
    SceneObject* tip = Point(world, "ParabolaFinalPoint", space, {0.0f, 0.0f}, {0.0f, 0.0f});

    auto* slingshot = root->AddComponent<ParabolaAimMiniGame>();
    SceneObject* dots = Point(world, "ParabolaDots", space, {0.0f, 0.0f}, {0.0f, 0.0f});
    // The loop's order is the order of ParabolaPoints, so entry i is the picture of ParabolaDot i.
    // Each dot begins on the start point, and 10 dots give the names ParabolaDot0 to ParabolaDot9.
    for (int i = 0; i < s.DotCount; ++i) {
        SceneObject* dot =
            Point(world, "ParabolaDot" + std::to_string(i), dots, s.StartPoint, {s.DotSize, s.DotSize});
        slingshot->ParabolaPoints.push_back(Paint(dot, tuning.NotBadColor, "Dot"));
    }
    // Hiding the common parent hides the whole row of dots at once; the same object becomes
    // ParabolaParent below.
    dots->SetShown(false);

    // The aim's size at scale 1 is its catch area, shown by the under-picture; the ring and the
    // label sit on a child that takes the feedback pulse, so the two scales never fight.
    const float diameter = 2.0f * s.CircleRadius;
    // The aim starts centred across and halfway between the two corners' heights: corners at y 600
    // and 200 put it at y 400. With the default catch radius of 110 it is 220 units wide.
    SceneObject* aim = Point(world, "ParabolaAim", space, {0.0f, 0.5f * (s.LeftTopMax.y + s.RightBotMax.y)},
                             {diameter, diameter});
    Image* underImage =
        Paint(Full(world, "ParabolaAimUnder", aim), WithAlpha(tuning.NotBadColor, s.AimUnderAlpha), kCircle);
    SceneObject* pulse = Full(world, "ParabolaAimPulse", aim);
    Image* aimImage = Paint(pulse, tuning.NotBadColor, "AimRing");
    // The starting text, its colour and the ring's colour all belong to the lowest grade, matching
    // NormalColor below.
    TextLabel* label =
        Text(Full(world, "ParabolaAimText", pulse), "NOT BAD", s.AimLabelSize, tuning.NotBadColor);

    slingshot->ClickCatcher = layer.Catcher;
    slingshot->CurrentCanvasGroup = layer.Group;
    slingshot->CurCanv = layer.Layer;
    slingshot->UICamera = camera;
    slingshot->FinalPointTransform = &tip->GetTransform();
    slingshot->MidPointTransform = &mid->GetTransform();
    slingshot->StartPointTransform = &start->GetTransform();
    slingshot->ParabolaParent = dots;
    slingshot->Aim_Parent = &aim->GetTransform();
    slingshot->Aim_Image = aimImage;
    slingshot->Aim_Image_under = underImage;
    slingshot->LeftTopMax = s.LeftTopMax;
    slingshot->RightBotMax = s.RightBotMax;
    slingshot->MaxStepLength = s.MaxStepLength;
    slingshot->PerfectBot = s.PerfectBot;
    slingshot->GoodBot = s.GoodBot;
    slingshot->AnimTransform = &pulse->GetTransform();
    slingshot->AimText = label;
    slingshot->NormalColor = tuning.NotBadColor;
    slingshot->GoodColor = tuning.GoodColor;
    slingshot->PerfectColor = tuning.PerfectColor;
    slingshot->CircleRadius = s.CircleRadius;
    slingshot->FinalPosBorderVecX = s.FinalPosBorderVecX;
    slingshot->FinalPosBorderVecY = s.FinalPosBorderVecY;
    slingshot->LeftMidPosBorder = s.LeftMidPosBorder;
    layer.Surface->Pressed.Add(slingshot, &ParabolaAimMiniGame::StartHold);
    layer.Surface->Released.Add(slingshot, &ParabolaAimMiniGame::StopHold);
    return slingshot;
}

} // namespace ringside
