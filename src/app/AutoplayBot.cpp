#include "app/AutoplayBot.h"

#include "platform/engine/CanvasGroup.h"
#include "platform/engine/InputSurface.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/World.h"

#include <cstdlib>

namespace ringside {
namespace {
// A player takes a moment to read the prompt before tapping it.
constexpr double kReactionSeconds = 0.6;
// Shortest gap between two taps on the aim.
constexpr double kAimTapGapSeconds = 0.25;
// The aim's scale runs from 1 to 2; the top of the pulse is shown as exactly 2.
constexpr float kAimPeakScale = 2.0f - 1e-4f;
// An overlay still fading in this faintly is not something a player would tap on yet.
constexpr float kVisibleAlpha = 0.5f;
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

AutoplayBot::AutoplayBot(BotSkill skill, std::uint64_t seed)
    : skill_(skill), random_(static_cast<std::uint32_t>(seed ^ (seed >> 32))) {}

void AutoplayBot::Tap(World& world, const InputSurface& surface) {
    const Vector2 point = surface.ScreenCenter();
    world.GetInput().Queue(PointerAction::Press, point);
    world.GetInput().Queue(PointerAction::Release, point);
}

void AutoplayBot::BeforeFrame(World& world) {
    PlayTapToPlay(world);
    PlayAim(world);
}

void AutoplayBot::PlayTapToPlay(World& world) {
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

double AutoplayBot::Uniform() {
    // The raw engine output is fixed by the standard, unlike std distributions.
    return static_cast<double>(random_()) / 4294967296.0;
}

AutoplayBot::Aim AutoplayBot::ChooseAim() {
    switch (skill_.Mode) {
    case BotSkill::Kind::Perfect:
        return Aim::Perfect;
    case BotSkill::Kind::Good:
        return Aim::Good;
    case BotSkill::Kind::Normal:
        return Aim::Normal;
    case BotSkill::Kind::Random: {
        const double u = Uniform();
        return u < 1.0 / 3.0 ? Aim::Perfect : (u < 2.0 / 3.0 ? Aim::Good : Aim::Normal);
    }
    case BotSkill::Kind::Chance:
        break;
    }
    if (Uniform() < skill_.PerfectChance) {
        return Aim::Perfect;
    }
    return Uniform() < 0.5 ? Aim::Good : Aim::Normal;
}

// Taps the aim's click catcher when the pulse shows what the bot is after: the largest aim for
// Perfect, the "GOOD" label for Good, the "NOT BAD" label for Normal.
void AutoplayBot::PlayAim(World& world) {
    SceneObject* catcherObject = world.Find("AimClickCatcher");
    SceneObject* aim = world.Find("Aim");
    SceneObject* labelObject = world.Find("AimText");
    InputSurface* catcher = catcherObject ? catcherObject->GetComponent<InputSurface>() : nullptr;
    TextLabel* label = labelObject ? labelObject->GetComponent<TextLabel>() : nullptr;
    if (!catcher || !aim || !label || !catcher->CanReceive() || !aim->IsVisibleInScene() ||
        CanvasGroup::EffectiveAlpha(*aim) < kVisibleAlpha || world.Time() < aimReadyAt_) {
        return;
    }
    if (!aimGoal_) {
        aimGoal_ = ChooseAim();
    }
    bool now = false;
    switch (*aimGoal_) {
    case Aim::Perfect:
        now = aim->GetTransform().LocalScale.x >= kAimPeakScale;
        break;
    case Aim::Good:
        now = label->Text == "GOOD";
        break;
    case Aim::Normal:
        now = label->Text == "NOT BAD";
        break;
    }
    if (now) {
        Tap(world, *catcher);
        aimGoal_.reset();
        aimReadyAt_ = world.Time() + kAimTapGapSeconds;
    }
}

} // namespace ringside
