/*
 * Turns the fight scene's JSON files into one FightSceneTuning, or into a single line of text
 * saying what is wrong. The small helpers each read one group of keys from an open AssetFile, and
 * the public Load calls them for the main file before it hands the other files to their own
 * loaders. Values gather in a local object that reaches the caller only when every step has
 * passed. Order matters where one file is checked against another: the dodge flags come before the
 * slow-motion dodge, and the blows before the fighter's animator controller.
 */
#include "scenes/FightSceneTuning.h"

#include "fighters/FighterClipCheck.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/AssetFile.h"
#include "platform/engine/TextFormat.h"

#include <algorithm>

namespace ringside {
namespace {

// Anchor, center and font size are optional: an absent key leaves the LayoutBox default in place.
// The size is required unless the caller passes sized as false, so a layout entry without one
// fails the load.
LayoutBox Box(AssetFile& f, const std::string& key, bool sized = true) {
    LayoutBox box;
    if (f.Has(key + ".anchor")) {
        box.Anchor = f.Vec2(key + ".anchor");
    }
    if (f.Has(key + ".center")) {
        box.Center = f.Vec2(key + ".center");
    }
    if (sized) {
        box.Size = f.Vec2(key + ".size");
    }
    if (f.Has(key + ".fontSize")) {
        box.FontSize = f.Number(key + ".fontSize");
    }
    return box;
}

// Both keys are required. For "default" they are camera.default.position and
// camera.default.angles.
CameraPose Pose(AssetFile& f, const std::string& key) {
    return {f.Vec3("camera." + key + ".position"), f.Vec3("camera." + key + ".angles")};
}

// The braces fill FighterTuning by position, so this list must follow the order of its fields.
// Several neighbours share the type Vector3, and swapping two of those would still compile. The
// two finishingPush vectors sit outside the fighter's own key, so player and enemy receive the
// same forces.
FighterTuning Fighter(AssetFile& f, const std::string& key) {
    const std::string k = "fighters." + key;
    return {f.Vec3(k + ".position"),
            f.Vec3(k + ".angles"),
            f.Colour(k + ".color"),
            f.Flag(k + ".randomIdle"),
            f.Integer(k + ".idleType"),
            f.Vec3("fighters.finishingPush.head"),
            f.Vec3("fighters.finishingPush.headHorizontal")};
}

// Reads an array element by element, using the index as the last step of the key: three entries
// under controller.dodgeFlags are read as controller.dodgeFlags.0, .1 and .2. The order in the
// file is therefore the index by which other values refer to a flag.
std::vector<bool> Flags(AssetFile& f, const std::string& key) {
    std::vector<bool> flags;
    const std::size_t n = f.Count(key);
    for (std::size_t i = 0; i < n; ++i) {
        flags.push_back(f.Flag(key + "." + std::to_string(i)));
    }
    return flags;
}

// Works like the public Load: it fills a local value, returns the error text on failure, and
// assigns to the output only at the end, so a failed load leaves the caller's value as it was.
std::string LoadContact(const std::string& path, FighterContactTuning& out) {
    AssetFile f = AssetFile::Load(path);
    if (!f.Ok()) {
        return f.Error();
    }
    FighterContactTuning t;
    t.Gap = f.Number("gap");
    t.Lead = f.Number("lead");
    t.Release = f.Number("release");
    t.ArmShare = f.Number("armShare");
    t.MaxStep = f.Number("maxStep");
    t.MaxLift = f.Number("maxLift");
    t.SlipClearance = f.Number("slipClearance");
    // The range is judged only if the reads so far succeeded, so a missing number is not also
    // reported as out of range. Writing the accepted range and negating it also rejects NaN, for
    // which every comparison is false. An armShare of 0.5 fails, 0.51 and 1 pass.
    if (f.Ok() && !(t.ArmShare > 0.5f && t.ArmShare <= 1.0f && t.MaxStep >= 0.0f && t.MaxLift >= 0.0f &&
                    t.SlipClearance >= 0.0f)) {
        f.Fail("armShare",
               "armShare above 0.5 and at most 1, maxStep, maxLift and slipClearance 0 m or more");
    }
    if (f.Ok() && !(t.Gap >= 0.0f && t.Gap <= 0.03f && t.Lead >= 0.0f && t.Release > 0.0f)) {
        f.Fail("gap", "gap 0 to 0.03 m, lead 0 s or more, release above 0 s");
    }
    // The key names under "blows" are data: each one is the name of an animator state. They are
    // only stored here; Load compares them with the states of the fighter's controller once that
    // is loaded.
    for (const std::string& state : f.Keys("blows")) {
        const std::string key = "blows." + state;
        BlowReach blow;
        blow.State = state;
        const std::string hand = f.Text(key + ".hand");
        if (f.Ok() && hand != "L" && hand != "R") {
            f.Fail(key + ".hand", "\"L\" or \"R\"");
        }
        // Anything but "L" counts as the right hand, which is sound only because the check above
        // has already failed the file for other texts.
        blow.LeftHand = hand == "L";
        blow.From = f.Number(key + ".from");
        blow.Until = f.Number(key + ".until");
        // The window must have a length: from 0.2 until 0.35 passes, while 0.2 until 0.2 fails, as
        // does a negative start.
        if (f.Ok() && !(blow.From >= 0.0f && blow.From < blow.Until)) {
            f.Fail(key, "clip seconds with 0 <= from < until");
        }
        // Leaves before the push, so a blow with a bad or missing value never enters the list. The
        // error itself is returned by the check after the reaction values.
        if (!f.Ok()) {
            break;
        }
        t.Blows.push_back(blow);
    }
    t.SnapTime = f.Number("reaction.snapTime");
    t.SettleTime = f.Number("reaction.settleTime");
    if (f.Ok() && !(t.SnapTime > 0.0f && t.SettleTime > 0.0f)) {
        f.Fail("reaction", "snapTime and settleTime above 0 s");
    }
    t.HeadSnap = f.Vec3("reaction.headSnap");
    t.BodyRecoil = f.Vec3("reaction.bodyRecoil");
    if (!f.Ok()) {
        return f.Error();
    }
    out = std::move(t);
    return {};
}

} // namespace

// The main file is read in full first, then the others one at a time, stopping at the first that
// reports an error. Nothing is written to the output before the last line, so a caller can keep
// using its old values after a failure.
std::string FightSceneTuning::Load(const std::string& path, FightSceneTuning& out) {
    AssetFile f = AssetFile::Load(path);
    if (!f.Ok()) {
        return f.Error();
    }
    FightSceneTuning t;
    // Each hit is one graded attempt of a mini-game: a round of thousands would never end.
    t.HitsCount = f.IntegerIn("controller.hitsCount", 1, 10, "a count of hits per round from 1 to 10");
    t.PerfectBot = f.Number("controller.perfectBot");
    t.GoodBot = f.Number("controller.goodBot");
    t.StickRange = f.Vec2("controller.stickRange");
    t.NotBadColor = f.Colour("controller.notBadColor");
    t.GoodColor = f.Colour("controller.goodColor");
    t.PerfectColor = f.Colour("controller.perfectColor");
    t.AttackFlags = Flags(f, "controller.attackFlags");
    t.DodgeFlags = Flags(f, "controller.dodgeFlags");
    // The seventh flag has index 6, so a list of six would be read past its end. Seven is the
    // minimum; a longer list is accepted.
    if (f.Ok() && t.DodgeFlags.size() < 7) {
        f.Fail("controller.dodgeFlags", "at least 7 flags (the enemy's turn reads the seventh)");
    }
    const std::string difficulty = f.Text("controller.startDifficulty");
    if (f.Ok()) {
        // A name that matches no level gives an empty result, which fails the load instead of
        // quietly keeping the default of Normal.
        if (auto level = DifficultyLevelFromName(difficulty)) {
            t.StartDifficulty = *level;
        } else {
            f.Fail("controller.startDifficulty",
                   "a difficulty level (SuperEasy, Easy, Normal, Hard, VeryHard, Impossible)");
        }
    }
    t.HorizontalFieldOfView = f.Number("camera.lens.horizontalFieldOfView");
    t.NarrowestAspect = f.Number("camera.lens.narrowestAspect");
    // Both values are checked together and reported under their common key. The default aspect of
    // 9/16, or 0.5625, lies inside the range; a square view of 1 is the widest allowed and 0.2 is
    // already too narrow.
    if (f.Ok() && !(t.HorizontalFieldOfView > 10.0f && t.HorizontalFieldOfView < 120.0f &&
                    t.NarrowestAspect > 0.2f && t.NarrowestAspect <= 1.0f)) {
        f.Fail("camera.lens",
               "horizontalFieldOfView 10 to 120 degrees and narrowestAspect above 0.2, at most 1");
    }
    t.Default = Pose(f, "default");
    t.Character = Pose(f, "character");
    t.FinishingMove = Pose(f, "finishingMove");
    t.PlayerWin = Pose(f, "playerWin");
    t.EnemyWin = Pose(f, "enemyWin");
    t.PlayerDodge = Pose(f, "playerDodge");
    t.Automat = Pose(f, "automat");
    t.AutomatRecord = Pose(f, "automatRecord");
    t.Player = Fighter(f, "player");
    t.Enemy = Fighter(f, "enemy");
    t.PlayerHp = Box(f, "layout.playerHp");
    t.EnemyHp = Box(f, "layout.enemyHp");
    t.RoundText = Box(f, "layout.roundText");
    t.Timer = Box(f, "layout.timer");
    t.KoMeter = Box(f, "layout.koMeter");
    t.KoStick = Box(f, "layout.koStick");
    t.KoIcon = Box(f, "layout.koIcon");
    t.DamageText = Box(f, "layout.damageText");
    t.Phrase = Box(f, "layout.phrase");
    t.GradePhrase = Box(f, "layout.gradePhrase");
    t.Gloves = Box(f, "layout.gloves");
    // Overwrites whatever center the box helper found. Unlike the optional center of other boxes,
    // firstCenter is required, so the row of gloves has a stated starting point.
    t.Gloves.Center = f.Vec2("layout.gloves.firstCenter");
    t.GloveStep = f.Number("layout.gloves.step");
    t.GloveCount = f.Integer("layout.gloves.count");
    t.GloveEmptyColor = f.Colour("layout.gloves.emptyColor");
    t.TapToPlay = Box(f, "layout.tapToPlay");
    t.SaveNotice = Box(f, "layout.saveNotice");
    t.GridToggle = Box(f, "layout.gridToggle");
    // One check covers the plain reads above. It has to stand before the other files are loaded,
    // so that a fault in the main file is the one reported.
    if (!f.Ok()) {
        return f.Error();
    }
    // The mini-games' difficulty records are scene values too.
    if (std::string error = LoadAimMiniGameDifficulties("minigames/aim_difficulty.json", t.AimDifficulties);
        !error.empty()) {
        return error;
    }
    if (std::string error = AimLayout::Load("minigames/aim_layout.json", t.Aim); !error.empty()) {
        return error;
    }
    if (std::string error =
            LoadSwipeMiniGameDifficulties("minigames/swipe_difficulty.json", t.SwipeDifficulties);
        !error.empty()) {
        return error;
    }
    if (std::string error =
            LoadCircleMiniGameDifficulties("minigames/circle_difficulty.json", t.CircleDifficulties);
        !error.empty()) {
        return error;
    }
    if (std::string error = LoadLeftToRightMiniGameDifficulties("minigames/leftright_difficulty.json",
                                                                t.LeftToRightDifficulties);
        !error.empty()) {
        return error;
    }
    if (std::string error = MiniGameMenuTuning::Load("scenes/minigame_menu.json", t.Menu); !error.empty()) {
        return error;
    }
    if (std::string error = SlowMoDodgeTuning::Load("minigames/slowmo_dodge.json", t.SlowMoDodge);
        !error.empty()) {
        return error;
    }
    // This check needs both files, so it must follow the reading of the flags and of the dodge.
    // With 7 flags the indices 0 to 5 pass, 6 is excluded and 7 is out of range. A negative index
    // is caught by the first test too: cast to an unsigned size, -1 becomes a huge number.
    if (static_cast<std::size_t>(t.SlowMoDodge.DodgeFlag) >= t.DodgeFlags.size() ||
        t.SlowMoDodge.DodgeFlag == 6) {
        // The seventh flag turns the camera away and fades the fighter out: a swipe's place.
        return AssetFile::AssetsFolder() +
               "/minigames/slowmo_dodge.json: key \"dodgeFlag\": expected one of the " +
               std::to_string(t.DodgeFlags.size()) + " dodge flags of scenes/fight.json other than 6";
    }
    {
        // The result of opening the file is not tested at once; the check at the end of this block
        // reports that failure together with any bad key.
        AssetFile icons = AssetFile::Load("icons.json");
        const std::vector<std::string> known = icons.Keys("icons");
        // A name the set does not hold would draw nothing where the icon belongs.
        auto icon = [&](const std::string& key) {
            std::string name = icons.Text(key);
            // The Ok test comes first so that a missing key keeps its own error and is not also
            // treated as an unknown icon name.
            if (icons.Ok() && std::find(known.begin(), known.end(), name) == known.end()) {
                icons.Fail(key, "the name of one of the icons under \"icons\"");
            }
            return name;
        };
        t.NormalEnemyIcon = icon("enemyIcons.normal");
        t.AutomatEnemyIcon = icon("enemyIcons.automat");
        InterfaceIcons& i = t.Icons;
        i.HitMarker = icon("interface.hitMarker");
        i.Power = icon("interface.power");
        i.Health = icon("interface.health");
        i.UpgradeArrow = icon("interface.upgradeArrow");
        i.Coin = icon("interface.coin");
        i.Video = icon("interface.video");
        i.Chest = icon("interface.chest");
        i.Bonus = icon("interface.bonus");
        i.Settings = icon("interface.settings");
        i.SwipeLeft = icon("interface.swipeLeft");
        i.SwipeRight = icon("interface.swipeRight");
        i.SideLeft = icon("interface.sideLeft");
        i.SideRight = icon("interface.sideRight");
        i.VideoBadge = icons.Colour("colors.videoBadge");
        i.SwipeHint = icons.Colour("colors.swipeHint");
        i.SwipeText = icons.Colour("colors.swipeText");
        i.SwipePlate = icons.Colour("colors.swipePlate");
        if (!icons.Ok()) {
            return icons.Error();
        }
    }
    if (std::string error = ArenaTuning::Load("scenes/arena.json", t.Arena); !error.empty()) {
        return error;
    }
    if (std::string error = AutomatTuning::Load("scenes/automat.json", t.Machine); !error.empty()) {
        return error;
    }
    if (std::string error =
            LoadAimPundulumMiniGameDifficulties("minigames/pendulum_difficulty.json", t.PendulumDifficulties);
        !error.empty()) {
        return error;
    }
    if (std::string error = FightLayout::Load("scenes/fight_layout.json", t.FightLook); !error.empty()) {
        return error;
    }
    if (std::string error = DiagnosticsLayout::Load("scenes/diagnostics_layout.json", t.Diagnostics);
        !error.empty()) {
        return error;
    }
    if (std::string error = CircleLayout::Load("minigames/circle_layout.json", t.Circle); !error.empty()) {
        return error;
    }
    if (std::string error = LeftToRightLayout::Load("minigames/leftright_layout.json", t.LeftToRight);
        !error.empty()) {
        return error;
    }
    if (std::string error = SwipeLayout::Load("minigames/swipe_layout.json", t.Swipe); !error.empty()) {
        return error;
    }
    if (std::string error = PendulumLayout::Load("minigames/pendulum_layout.json", t.Pendulum);
        !error.empty()) {
        return error;
    }
    if (std::string error = ParabolaAimTuning::Load("minigames/slingshot.json", t.Slingshot);
        !error.empty()) {
        return error;
    }
    if (std::string error = FeedbackTuning::Load("scenes/feedback.json", t.Feedback); !error.empty()) {
        return error;
    }
    if (std::string error = ProgressionLayout::Load("scenes/progression.json", t.Progression);
        !error.empty()) {
        return error;
    }
    if (std::string error = SettingsLayout::Load("scenes/settings.json", t.Settings); !error.empty()) {
        return error;
    }
    if (std::string error = ModelAsset::Load("fighters/fighter_model.json", t.FighterModel); !error.empty()) {
        return error;
    }
    // The object must exist before the next line dereferences the pointer. Copies of the tuning
    // share this one object, so a change made through one copy is seen by all.
    t.Constitution = std::make_shared<FighterConstitutionConfig>();
    if (std::string error = FighterConstitutionConfig::Load("fighters/constitution.json", *t.Constitution);
        !error.empty()) {
        return error;
    }
    // Must be loaded before the controller loop below, which walks its blows.
    t.Contact = std::make_shared<FighterContactTuning>();
    if (std::string error = LoadContact("fighters/contact.json", *t.Contact); !error.empty()) {
        return error;
    }
    // Animator controllers are loaded once here (and cached), so a broken one stops start-up.
    for (const char* controller :
         {kFighterController, kPhraseController, kGloveController, kCameraShakeController, kCrowdController,
          kFloatingNumberController, kBarNumberController, kChestController, kAdNotReadyController,
          kUpgradeIconController}) {
        std::shared_ptr<const AnimatorController> loaded;
        if (std::string error = AnimatorController::Load(controller, loaded); !error.empty()) {
            return error;
        }
        // Compares pointers, not text. That works because the list holds copies of the constant's
        // own pointer; a separately written literal with the same path might not compare equal.
        if (controller == kFighterController) {
            if (std::string error = CheckFighterClips(*loaded); !error.empty()) {
                return error;
            }
            // Joins two files: every blow must name an existing state. A blow keyed "Jab" with no
            // state of that name would otherwise load without complaint, so the message gives both
            // the blow and the controller's path.
            for (const BlowReach& blow : t.Contact->Blows) {
                const auto state =
                    std::find_if(loaded->States.begin(), loaded->States.end(),
                                 [&](const AnimatorStateDef& s) { return s.Name == blow.State; });
                if (state == loaded->States.end()) {
                    return FormatText("fighters/contact.json: blows.{}: expected the name of a state of {}",
                                      blow.State, controller);
                }
            }
        }
    }
    // The only write to the output, reached when every file and every cross-check has passed.
    out = std::move(t);
    return {};
}

} // namespace ringside
