#include "app/AutoplayBot.h"

#include "platform/engine/CanvasGroup.h"
#include "platform/engine/InputSurface.h"
#include "platform/engine/World.h"

#include <cstdlib>

namespace ringside {
namespace {
// A player takes a moment to read the prompt before tapping it.
constexpr double kReactionSeconds = 0.6;
} // namespace

std::optional<BotSkill> BotSkill::Parse(const std::string& text) {
    BotSkill skill;
    if (text == "perfect") {
        skill.Mode = Kind::Perfect;
    } else if (text == "good") {
        skill.Mode = Kind::Good;
    } else if (text == "normal") {
        skill.Mode = Kind::Normal;
    } else if (text == "random") {
        skill.Mode = Kind::Random;
    } else {
        char* end = nullptr;
        const float p = std::strtof(text.c_str(), &end);
        if (text.empty() || end != text.c_str() + text.size() || !(p >= 0.0f && p <= 1.0f)) {
            return std::nullopt;
        }
        skill.Mode = Kind::Chance;
        skill.PerfectChance = p;
    }
    return skill;
}

void AutoplayBot::Tap(World& world, const InputSurface& surface) {
    const Vector2 point = surface.ScreenCenter();
    world.GetInput().Queue(PointerAction::Press, point);
    world.GetInput().Queue(PointerAction::Release, point);
}

void AutoplayBot::BeforeFrame(World& world) {
    SceneObject* prompt = world.Find("TapToPlay");
    InputSurface* tap = prompt ? prompt->GetComponent<InputSurface>() : nullptr;
    const bool promptReady = tap && tap->CanReceive() && CanvasGroup::EffectiveAlpha(*prompt) > 0.99f;
    if (!promptReady) {
        promptSeenAt_ = -1.0;
        return;
    }
    if (promptSeenAt_ < 0.0) {
        promptSeenAt_ = world.Time();
    }
    if (world.Time() - promptSeenAt_ >= kReactionSeconds) {
        Tap(world, *tap);
        promptSeenAt_ = -1.0;
    }
}

} // namespace ringside
