#pragma once

#include "platform/engine/Math.h"

#include <string>

namespace ringside {

// Scene values of the slingshot, from assets/minigames/slingshot.json. The aim, its wander
// rectangle, the control points and the catch radius are all in the curve's local space
// (reference-layout units, origin at the screen's centre).
struct ParabolaAimTuning {
    float CameraHalfHeight = 5.0f; // world units of the pointer camera: a full drag is 2 of them
    Vector2 LeftTopMax, RightBotMax;
    float MaxStepLength = 3.0f;
    float PerfectBot = 0.8f;
    float GoodBot = 0.4f;
    float CircleRadius = 110.0f; // also the drawn radius of the aim's under-picture at scale 1
    Vector2 StartPoint;
    int DotCount = 10;
    Vector2 FinalPosBorderVecX{500.0f, -500.0f};
    Vector2 FinalPosBorderVecY{500.0f, -500.0f};
    float LeftMidPosBorder = 500.0f;

    float CatcherTopInset = 200.0f;
    float DotSize = 80.0f; // a dot's drawn size at scale 1
    float AimLabelSize = 44.0f;
    // The start point is drawn as the slingshot's grip: a disc this big, in the grade colour at this alpha.
    Vector2 GripSize{120.0f, 120.0f};
    float GripAlpha = 0.35f;
    // Where the curve's middle control point rests until the first drag moves it.
    Vector2 MidPoint{0.0f, -370.0f};
    // Alpha over the grade colour of the disc under the aim that shows its catch area.
    float AimUnderAlpha = 0.3f;

    // Where the first dot can be brought by some drag: [min, max] per axis.
    Vector2 FirstDotReachX() const;
    Vector2 FirstDotReachY() const;

    // Reads the file; returns the first problem as one line naming the file, the key and what was
    // expected, or an empty text. The wander rectangle must lie where the first dot can reach.
    static std::string Load(const std::string& path, ParabolaAimTuning& out);
};

} // namespace ringside
