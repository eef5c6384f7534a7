#include "platform/engine/Animator.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/World.h"
#include "support/AimFight.h"
#include "support/SeenAlpha.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

namespace ringside::testing {
namespace {

Rect Drawn(const SceneObject& object) {
    Rect r = object.GetComponent<RectTransform>()->DrawnRect();
    if (r.Min.x > r.Max.x) {
        std::swap(r.Min.x, r.Max.x);
    }
    if (r.Min.y > r.Max.y) {
        std::swap(r.Min.y, r.Max.y);
    }
    return r;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.Min.x < b.Max.x && b.Min.x < a.Max.x && a.Min.y < b.Max.y && b.Min.y < a.Max.y;
}

Rect Union(const Rect& a, const Rect& b) {
    return {{std::min(a.Min.x, b.Min.x), std::min(a.Min.y, b.Min.y)},
            {std::max(a.Max.x, b.Max.x), std::max(a.Max.y, b.Max.y)}};
}

std::string Describe(const Rect& r) {
    return "[" + std::to_string(r.Min.x) + ", " + std::to_string(r.Min.y) + "]-[" + std::to_string(r.Max.x) +
           ", " + std::to_string(r.Max.y) + "]";
}

// After a tap the aim keeps pulsing where it stopped and wanders off for the next attempt while the grade
// phrase pops in and fades. In play, on every frame a phrase is seen, the aim's ring and label (at their
// drawn size) stay clear of it. Then the worst case: wherever the aim may wander at each difficulty, at
// the peak of its pulse and of the tap feedback, it stays clear of everything the phrases drew, and so does
// the slingshot's grip. On the reference screen and on a tall one.
TEST(AimPhraseLayout, TheNextAttemptsAimNeverCoversTheGradePhrase) {
    struct Screen {
        int Width, Height;
    };
    for (const Screen screen : {Screen{1080, 1920}, Screen{1080, 2340}}) {
        const std::string at = std::to_string(screen.Width) + "x" + std::to_string(screen.Height);
        FightWorld fight(7);
        fight.GetWorld().SetScreenSize(screen.Width, screen.Height);
        GameController& gc = fight.Controller();
        AimMiniGame& aim = AimOf(fight);
        ASSERT_TRUE(ReachAiming(fight));
        AutoplayBot bot(*BotSkill::Parse("random"), 11);
        const Animator* phrases[] = {gc.PerfectPharaseAnimator, gc.GoodPharaseAnimator, gc.NotBadPhraseAnimator};
        int seenFrames = 0;
        Rect phraseArea{};
        for (int frame = 0; frame < 60 * 20 && gc.CurrentGameState != GameState::PlayerAttack; ++frame) {
            bot.BeforeFrame(fight.GetWorld());
            fight.Step();
            const Rect ring = Drawn(aim.Aim_Image->Object());
            const Rect label = Drawn(aim.AimText->Object());
            const bool aimSeen = SeenAlpha(aim.Aim_Image->Object()) > 0.0f;
            for (const Animator* phrase : phrases) {
                if (SeenAlpha(phrase->Object()) == 0.0f) {
                    continue;
                }
                const Rect box = Drawn(phrase->Object());
                phraseArea = seenFrames++ == 0 ? box : Union(phraseArea, box);
                ASSERT_FALSE(aimSeen && (Overlap(ring, box) || Overlap(label, box)))
                    << at << ", frame " << fight.GetWorld().Clock().Frame << ": ring " << Describe(ring)
                    << " label " << Describe(label) << " " << phrase->Object().Name() << " " << Describe(box);
            }
        }
        ASSERT_GT(seenFrames, 60) << at << ": the phrases were hardly shown";

        Transform& parent = *aim.Aim_Parent;
        const Vector3 where = parent.LocalPosition;
        for (const AimMiniGame_difficulty& record : aim.AllDificulties) {
            for (const float x : {record.LeftTopMax.x, record.RightBotMax.x}) {
                for (const float y : {record.LeftTopMax.y, record.RightBotMax.y}) {
                    parent.LocalPosition = {x, y, 0.0f};
                    parent.SetUniformScale(2.0f);
                    aim.AnimTransform->SetUniformScale(1.2f);
                    const Rect ring = Drawn(aim.Aim_Image->Object());
                    EXPECT_FALSE(Overlap(ring, phraseArea) || Overlap(Drawn(aim.AimText->Object()), phraseArea))
                        << at << ", difficulty " << static_cast<int>(record.Difficulty) << ", aim at (" << x
                        << ", " << y << "): ring " << Describe(ring) << " over the phrases "
                        << Describe(phraseArea);
                }
            }
        }
        parent.LocalPosition = where;
        // The slingshot's grip waits at its start point below the aim's rectangle.
        const Rect grip = Drawn(*fight.GetWorld().Find("ParabolaStartPoint"));
        EXPECT_FALSE(Overlap(grip, phraseArea))
            << at << ": the slingshot's grip " << Describe(grip) << " under the phrases " << Describe(phraseArea);
    }
}

} // namespace
} // namespace ringside::testing
