#pragma once

#include "core/GameEnums.h"
#include "platform/engine/Math.h"

#include <string_view>

namespace ringside {

// Threshold grading of a value in [0, 1]: v >= perfectBot is Perfect, else v >= goodBot is Good.
inline MiniGameResults GradeByThreshold(float v, float perfectBot, float goodBot) {
    if (v >= perfectBot) {
        return MiniGameResults::Perfect;
    }
    return v >= goodBot ? MiniGameResults::Good : MiniGameResults::Normal;
}

// The fixed label that shows a threshold grade.
inline std::string_view ThresholdLabel(float v, float perfectBot, float goodBot) {
    switch (GradeByThreshold(v, perfectBot, goodBot)) {
    case MiniGameResults::Perfect:
        return "PERFECT";
    case MiniGameResults::Good:
        return "GOOD";
    default:
        return "NOT BAD";
    }
}

// Zone grading of a position in [0, 1]: inside the perfect interval (ends included) is Perfect,
// else inside the good interval is Good. The perfect test comes first.
inline MiniGameResults GradeByZone(float p, Vector2 perfect, Vector2 good) {
    if (perfect.x <= p && p <= perfect.y) {
        return MiniGameResults::Perfect;
    }
    return (good.x <= p && p <= good.y) ? MiniGameResults::Good : MiniGameResults::Normal;
}

} // namespace ringside
