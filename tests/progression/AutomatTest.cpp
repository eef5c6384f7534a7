/*
 * Plays bonus levels and checks the machine that takes the enemy's place: when it is shown, how it
 * mirrors the knock-out meter, how it handles a damage record, and how its displays and bag
 * behave. PrepareLevel puts a level and a record into the saves in memory and then creates the
 * characters, which brings the machine into a known state. Timing is counted in frames of 1/60 s,
 * so 30 steps are half a second. The record exists both in memory and in the store, and two tests
 * set the stored value apart to see exactly when it is written.
 */
#include "fighters/FighterAnimEventsCatcher.h"
#include "fighters/FighterController.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/RigidBody.h"
#include "platform/engine/SceneLabels.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TextLabel.h"
#include "platform/services/AudioManager.h"
#include "platform/services/Localization.h"
#include "presentation/CameraContoller.h"
#include "progression/AutomatScript.h"
#include "saves/PlayerSaves.h"
#include "support/AimFight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ringside::testing {
namespace {

using R = MiniGameResults;

AutomatScript& Machine(FightWorld& fight) {
    // Neither pointer is checked, so the enemy fighter and its machine have to exist before this
    // is called.
    return *fight.Controller().EnemyFighter->CurrentAutomat;
}

// Prepares a fight on `level` with `record` as the damage record held in memory.
AutomatScript& PrepareLevel(FightWorld& fight, std::int32_t level, std::int32_t record) {
    // Both values have to be in place before CreateCharacters, which decides by the level whether
    // the machine is shown and puts the record on its display. The store is not touched here.
    PlayerSaves::Instance->CurrentUserInfo.CompanyLevel = level;
    PlayerSaves::Instance->CurrentUserInfo.DamageRecord = record;
    fight.Controller().CreateCharacters();
    return Machine(fight);
}

// Records the cheers; declared before the fight so that it outlives it.
class Cheers {
public:
    Cheers() {
        audio_.AddGroup("WinCheers", {"cheers", 2.0f});
        AudioManager::Install(&audio_);
    }
    ~Cheers() { AudioManager::Install(nullptr); }
    // The installed manager is a member of this object. The destructor of a copy would uninstall
    // it while the first object is still in use.
    Cheers(const Cheers&) = delete;
    Cheers& operator=(const Cheers&) = delete;

    // Counts the plays that started strictly before the given time. The default lies far beyond
    // the length of a test, so it takes in all of them.
    int Count(double before = 1e9) const {
        int n = 0;
        for (const AudioManager::SoundPlay& play : audio_.Played()) {
            n += play.Group == "WinCheers" && play.Time < before ? 1 : 0;
        }
        return n;
    }

private:
    AudioManager audio_;
};

std::string StoredRecordKey() {
    return std::string(ToKey(SaveEnums::DamageRecord));
}

TEST(Automat, ShownOnlyOnBonusLevelsWithEmptyBarsTheStoredRecordAndZero) {
    FightWorld fight;
    AutomatScript* machine = &Machine(fight);
    EXPECT_FALSE(machine->AutomatParent->IsShown()); // hidden from the enemy's creation

    struct Case {
        std::int32_t Level;
        bool Shown;
    };
    // The order matters too: going from 4 to 5 shows that a visible machine is hidden again, and
    // going from 8 to 12 that one still in view is reset.
    const Case cases[] = {{1, false}, {4, true}, {5, false}, {7, false}, {8, true}, {12, true}};
    for (const Case& c : cases) {
        // What an earlier bonus level left behind must not show through.
        machine->UpdateInfo(0.3f, {}, 0.6f, {}, 0.9f, {}, 77);
        // 40 frames outlast the display's count of 0.5 s, or 30 frames, so no count is still
        // running when the next level is prepared.
        fight.Step(40);
        PrepareLevel(fight, c.Level, 31);
        EXPECT_EQ(machine->AutomatParent->IsShown(), c.Shown) << c.Level;
        // The fighter's own body is shown exactly when the machine is not, so the two never stand
        // in the same place.
        EXPECT_EQ(fight.Controller().EnemyFighter->CurrentAnimCatcher->Object().IsShown(), !c.Shown)
            << c.Level;
        if (c.Shown) {
            for (const Transform* bar : {machine->FirstParent, machine->SecondParent, machine->ThirdParent}) {
                EXPECT_EQ(bar->LocalScale, (Vector3{1.0f, 0.0f, 1.0f})) << c.Level;
            }
            EXPECT_EQ(machine->RecordNumbers->Text, "31") << c.Level;
            EXPECT_EQ(machine->CurrentNumbers->Text, "0") << c.Level;
        }
    }
}

TEST(Automat, MirrorsTheKnockOutMeterAndCountsItsDisplayOnFromWhereItWas) {
    FightWorld fight;
    GameController& gc = fight.Controller();
    AutomatScript& machine = PrepareLevel(fight, 4, 0);
    // The x and z of every bar come from the first one.
    machine.FirstParent->LocalScale = {1.5f, 0.0f, 0.5f};
    ASSERT_TRUE(ReachAiming(fight));

    const R grades[] = {R::Perfect, R::Normal, R::Good};
    std::string before = "0";
    for (R grade : grades) {
        AimOf(fight).SendResult(grade);
        fight.Step();
        // The total is passed on at once, one frame after the punch; only the number on the
        // display takes time to catch up.
        EXPECT_EQ(machine.DamageDealt, gc.curDmgAmount);
        const Image* fills[3] = {gc.FirstHitFill, gc.SecondHitFill, gc.ThirdHitFill};
        const Transform* bars[3] = {machine.FirstParent, machine.SecondParent, machine.ThirdParent};
        Renderer* sprites[3] = {machine.FirstSprite, machine.SecondSprite, machine.ThirdSprite};
        for (int k = 0; k < 3; ++k) {
            // Only y follows the fill of the meter. The uneven 1.5 and 0.5, set on the first bar
            // alone, show that the other two take their x and z from it.
            EXPECT_EQ(bars[k]->LocalScale, (Vector3{1.5f, fills[k]->FillAmount(), 0.5f})) << k;
            EXPECT_EQ(sprites[k]->Materials().front()->GetColor("_Color"), fills[k]->Tint) << k;
        }
        // Half-way through its 0.5 s the display is between the old reading and the new total.
        fight.Step(14);
        // 1 + 14 = 15 of the 30 frames have passed. Both comparisons are strict, so a display that
        // jumps straight to the new total fails.
        const int shown = std::stoi(machine.CurrentNumbers->Text);
        EXPECT_GT(shown, std::stoi(before));
        EXPECT_LT(shown, gc.curDmgAmount);
        fight.Step(15);
        // The last 15 frames complete the 30, and the display has to show the exact total, which
        // is also where the next count starts.
        EXPECT_EQ(machine.CurrentNumbers->Text, std::to_string(gc.curDmgAmount));
        before = machine.CurrentNumbers->Text;
    }
}

TEST(Automat, OnlyStrictlyMoreDamageBeatsTheRecordWhichIsStoredHalfASecondAfterTheCheck) {
    struct Case {
        std::int32_t Record;
        std::int32_t Damage;
        bool Beaten;
    };
    // Records of 59, 60 and 61 against a damage of 60 lie just below, at and just above the limit;
    // an equal score is not a new record.
    const Case cases[] = {{0, 45, true}, {59, 60, true}, {60, 60, false}, {61, 60, false}};
    constexpr std::int32_t kUntouched = -7; // in the store only: any write of the record replaces it
    for (const Case& c : cases) {
        Cheers cheers;
        FightWorld fight;
        AutomatScript& machine = PrepareLevel(fight, 4, c.Record);
        fight.Store().SetInt(StoredRecordKey(), kUntouched);
        fight.Step(30); // the camera and the displays settle
        const Vector3 cameraBefore = CameraContoller::Instance->CameraAnimParent->LocalPosition;

        machine.UpdateInfo(0.2f, {}, 0.4f, {}, 0.6f, {}, c.Damage);
        // The check waits for the count started by UpdateInfo, so it runs at frame 30, and the
        // record is due 30 frames later. Frame 59 must therefore still show the old values in
        // memory and in the store, and frame 60 the new ones.
        machine.StartCheckingRecord();
        fight.Step(30); // the count ends and the check runs
        EXPECT_EQ(machine.CurrentNumbers->Text, std::to_string(c.Damage));
        fight.Step(29);
        EXPECT_EQ(fight.Store().GetInt(StoredRecordKey()), kUntouched) << c.Record;
        EXPECT_EQ(PlayerSaves::Instance->CurrentUserInfo.DamageRecord, c.Record);
        fight.Step(1); // 0.5 s after the check
        EXPECT_EQ(fight.Store().GetInt(StoredRecordKey()), c.Beaten ? c.Damage : kUntouched) << c.Record;
        EXPECT_EQ(PlayerSaves::Instance->CurrentUserInfo.DamageRecord, c.Beaten ? c.Damage : c.Record);
        // Another half second lets the camera move and the displays come to rest before they are
        // compared.
        fight.Step(30);

        const Vector3 camera = CameraContoller::Instance->CameraAnimParent->LocalPosition;
        // S + (P - S) x 1 is P only to within rounding.
        const Vector3 expected = c.Beaten ? CameraContoller::Instance->AutomatRecordPos : cameraBefore;
        EXPECT_LT((camera - expected).Length(), 1e-5f) << c.Record;
        EXPECT_EQ(machine.RecordNumbers->Text, std::to_string(c.Beaten ? c.Damage : c.Record)) << c.Record;
        // A beaten record moves the score over: with 59 and 60 the record display ends at 60 and
        // the current one at 0. Otherwise both keep their numbers.
        EXPECT_EQ(machine.CurrentNumbers->Text, c.Beaten ? "0" : std::to_string(c.Damage)) << c.Record;
        EXPECT_EQ(cheers.Count(), c.Beaten ? 1 : 0) << c.Record;
    }
}

TEST(Automat, TheFightFlowsTwoChecksStoreAndCheerTheSameNewRecordTwice) {
    Cheers cheers;
    FightWorld fight;
    GameController& gc = fight.Controller();
    AutomatScript& machine = PrepareLevel(fight, 4, 0);
    fight.Store().SetInt(StoredRecordKey(), 0);
    ASSERT_TRUE(ReachAiming(fight));
    for (R grade : {R::Perfect, R::Good, R::Normal}) {
        AimOf(fight).SendResult(grade);
        fight.Step();
    }
    const std::int32_t damage = gc.curDmgAmount;
    ASSERT_GT(damage, 0);
    // The first store write; wiping the stored value behind the saves shows the second one.
    ASSERT_TRUE(
        fight.StepUntil([] { return PlayerSaves::Instance->CurrentUserInfo.DamageRecord != 0; }, 3000));
    EXPECT_EQ(PlayerSaves::Instance->CurrentUserInfo.DamageRecord, damage);
    EXPECT_EQ(fight.Store().GetInt(StoredRecordKey()), damage);
    fight.Store().SetInt(StoredRecordKey(), 0);
    // 17 frames are about 0.283 s, just short of the second write, so the wiped value has to be
    // still there.
    fight.Step(17);
    EXPECT_EQ(fight.Store().GetInt(StoredRecordKey()), 0);
    fight.Step(1); // 0.3 s after the first
    EXPECT_EQ(fight.Store().GetInt(StoredRecordKey()), damage);

    ASSERT_TRUE(fight.StepUntil([&] { return gc.CurrentGameState == GameState::Victory; }, 600));
    // Only cheers from before the present time count, so one that starts in the very frame of the
    // victory would not be taken for a third.
    EXPECT_EQ(cheers.Count(fight.GetWorld().Time()), 2);
    EXPECT_EQ(machine.RecordNumbers->Text, std::to_string(damage));
    EXPECT_EQ(machine.CurrentNumbers->Text, "0");
}

// The texts of the labels drawn in the 3D scene.
std::vector<std::string> SceneTexts(FightWorld& fight) {
    SceneLabels labels;
    std::vector<std::string> out;
    for (const SceneLabelDraw& draw : labels.Collect(fight.GetWorld())) {
        // Copies each text, because a draw refers to the characters of the label itself and these
        // change as the displays count.
        out.emplace_back(draw.Text);
    }
    return out;
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(Automat, ItsDisplaysAreDrawnInTheSceneWithTheDamageAndTheRecordFacingTheRecordCamera) {
    FightWorld fight;
    GameController& gc = fight.Controller();
    AutomatScript& machine = PrepareLevel(fight, 5, 12);
    fight.Step();
    EXPECT_FALSE(Has(SceneTexts(fight), "12")); // a hidden machine draws nothing

    PrepareLevel(fight, 4, 12);
    ASSERT_TRUE(ReachAiming(fight));
    std::vector<std::string> texts = SceneTexts(fight);
    EXPECT_TRUE(Has(texts, "0") && Has(texts, "12")) << ::testing::PrintToString(texts);
    // The expected captions come from Localization, so the check is not tied to the wording of one
    // language.
    const auto term = [](LocalizationKeys key) { return Localization::Instance().Translate(ToTerm(key)); };
    EXPECT_TRUE(Has(texts, term(LocalizationKeys::PowerTest)) &&
                Has(texts, term(LocalizationKeys::TopRecord)))
        << ::testing::PrintToString(texts);

    AimOf(fight).SendResult(R::Perfect); // the first punch
    // One frame more than the 30 that the count takes, so the display has reached the full total.
    fight.Step(31);
    texts = SceneTexts(fight);
    EXPECT_TRUE(Has(texts, std::to_string(gc.curDmgAmount)) && Has(texts, "12"))
        << gc.curDmgAmount << ::testing::PrintToString(texts);
    for (R grade : {R::Perfect, R::Perfect}) {
        AimOf(fight).SendResult(grade);
        fight.Step();
    }
    const std::int32_t damage = gc.curDmgAmount;
    // The damage has to beat the 12 set above, or that record would rightly stay on the display
    // and the last check on the texts would fail.
    ASSERT_GT(damage, 12);
    ASSERT_TRUE(fight.StepUntil([&] { return gc.CurrentGameState == GameState::Victory; }, 3000));
    fight.Step(60);
    texts = SceneTexts(fight);
    EXPECT_TRUE(Has(texts, std::to_string(damage)) && Has(texts, "0")) << ::testing::PrintToString(texts);
    EXPECT_FALSE(Has(texts, "12"));

    // From the record pose the record faces the camera, well inside its view.
    SceneLabels labels;
    // Points into the draws held by labels, so labels must not collect again while it is in use.
    const SceneLabelDraw* record = nullptr;
    for (const SceneLabelDraw& draw : labels.Collect(fight.GetWorld())) {
        // Compares addresses and not contents: another label could show the same digits, but only
        // this one shares the characters of RecordNumbers.
        if (draw.Text.data() == machine.RecordNumbers->Text.data()) {
            record = &draw;
        }
    }
    ASSERT_NE(record, nullptr);
    CameraContoller::Instance->WindCameraToAutomatRecord();
    fight.Step(20);
    const Matrix4& eye = Camera::MainOf(fight.GetWorld())->Object().GetTransform().WorldMatrix();
    const Vector3 toEye = eye.Translation() - record->Placement.Translation();
    // Elements 8 to 10 of a matrix are its z axis. A label is read from its negative z side, hence
    // the minus signs, while the camera looks along its positive z.
    const Vector3 facing{-record->Placement.M[8], -record->Placement.M[9], -record->Placement.M[10]};
    const Vector3 forward{eye.M[8], eye.M[9], eye.M[10]};
    const auto cosine = [](Vector3 a, Vector3 b) {
        return (a.x * b.x + a.y * b.y + a.z * b.z) / (a.Length() * b.Length());
    };
    EXPECT_GT(cosine(facing, toEye), 0.9f);    // seen within about 25 degrees of straight on
    // toEye runs from the record to the camera, against the view direction, so a record in the
    // very middle gives a cosine of -1; the minus sign turns that into 1.
    EXPECT_GT(-cosine(forward, toEye), 0.95f); // within about 18 degrees of the view's middle
}

TEST(Automat, BlowsSwingTheHangingBagSidewaysByTheSwingOfTheAttack) {
    FightWorld fight;
    AutomatScript& machine = PrepareLevel(fight, 4, 0);
    RigidBody& bag = *machine.AddForceRigidBody;
    fight.Step(240); // the stir of the machine's appearance dies down
    const Vector3 rest = bag.Object().GetTransform().WorldPosition();

    for (AttackDirections swing : {AttackDirections::LeftToRight, AttackDirections::RightToLeft}) {
        // The swing is read when the blow lands, so it has to be set before GetDamage.
        fight.Controller().CurrentLastAttackDirection = swing;
        // The bag may still be swinging from the blow before, so only the change of velocity shows
        // the new push.
        const Vector3 before = bag.Velocity();
        fight.Controller().EnemyFighter->GetDamage(0); // a blow lands on the machine
        fight.Step(2);                                 // at least one physics step at 1/60 s frames
        const Vector3 change = bag.Velocity() - before;
        // A positive product means that both have the same sign, so the check holds whichever way
        // ForcePower points.
        EXPECT_GT(change.x * machine.ForcePower.x, 0.0f);
        // The sideways push follows ForcePower.z for a swing from left to right and goes against
        // it for the other.
        const float sideways =
            swing == AttackDirections::LeftToRight ? machine.ForcePower.z : -machine.ForcePower.z;
        EXPECT_GT(change.z * sideways, 0.0f) << static_cast<int>(swing);
        fight.Step(30);
    }
    // The joint keeps the bag hanging where it was: it swings back instead of falling.
    fight.Step(600);
    // Ten seconds are given for the swing to die down; a bag that had come loose would be far from
    // its resting place by then.
    EXPECT_LT((bag.Object().GetTransform().WorldPosition() - rest).Length(), 0.1f);
}

} // namespace
} // namespace ringside::testing
