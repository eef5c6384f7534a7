/*
 * Builds the game's two scenes from plain objects and components, with values taken from
 * FightSceneTuning. RegisterScenes gives the world one callback per scene; BuildFirstScene sets up
 * saves, sound and the starter, while BuildFightScene assembles camera, fighters, arena, fight
 * controller and interface. The GameController is the hub of the fight: once created, it receives
 * pointers to nearly everything built after it, and several builders take it as an argument. The
 * order of steps therefore matters, since a later step often reads a field that an earlier one has
 * filled. The helpers in the unnamed namespace each build one recurring piece.
 */
#include "scenes/SceneBuilders.h"

#include "core/GameController.h"
#include "core/HpBarController.h"
#include "fighters/FighterAnimEventsCatcher.h"
#include "fighters/FighterContact.h"
#include "fighters/FighterController.h"
#include "fighters/FighterCustomizer.h"
#include "platform/engine/Camera.h"
#include "platform/engine/InputSurface.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/RigidBody.h"
#include "platform/engine/World.h"
#include "platform/services/Localization.h"
#include "presentation/CameraContoller.h"
#include "presentation/SoundController.h"
#include "presentation/WorldCameraAnimController.h"
#include "progression/AutomatScript.h"
#include "progression/ProgressionBridge.h"
#include "saves/PlayerSaves.h"
#include "saves/SaveNotice.h"
#include "saves/SettingsWindow.h"
#include "scenes/AimMiniGameBuilder.h"
#include "scenes/AimPundulumMiniGameBuilder.h"
#include "scenes/ArenaBuilder.h"
#include "scenes/AutomatBuilder.h"
#include "scenes/CircleMiniGameBuilder.h"
#include "scenes/DiagnosticsBuilder.h"
#include "scenes/FighterModelBuilder.h"
#include "scenes/FirstHintBuilder.h"
#include "scenes/FirstSceneStarter.h"
#include "scenes/HitNumbersBuilder.h"
#include "scenes/InterfaceParts.h"
#include "scenes/LeftToRightMiniGameBuilder.h"
#include "scenes/MiniGameMenuBuilder.h"
#include "scenes/ParabolaAimMiniGameBuilder.h"
#include "scenes/ProgressionBuilder.h"
#include "scenes/SettingsBuilder.h"
#include "scenes/SlowMoDodgeUIBuilder.h"
#include "scenes/SwipeMiniGameBuilder.h"

#include <memory>

namespace ringside {
namespace {

using namespace ui;

// Nests the bar in layers: a back plate, then the coloured fill and the number as its children, in
// that order so the number lies over the fill. The HpBarController sits on the plate and gets
// pointers to both children, so the caller needs to keep just the returned controller.
HpBarController* HealthBar(World& world, const std::string& name, SceneObject* parent, const LayoutBox& box,
                           const FightLayout& l, bool isPlayer) {
    SceneObject* bar = Box(world, name, parent, box);
    Fill(bar, l.HpBackColor, FillMethod::None, FillOrigin::Left);
    SceneObject* fillObject = Full(world, name + "Fill", bar);
    // The player's fill is anchored at the left edge and the enemy's at the right, so the two bars
    // shrink in mirror image.
    Image* fill = Fill(fillObject, isPlayer ? l.PlayerHpColor : l.EnemyHpColor, FillMethod::Horizontal,
                       isPlayer ? FillOrigin::Left : FillOrigin::Right);
    SceneObject* textObject = Full(world, name + "Text", bar);
    // The font size follows the bar's height: a bar 60 units high with a share of 0.5 gets text of
    // size 30.
    TextLabel* text = Text(textObject, "100", box.Size.y * l.HpTextShare);
    auto* hp = bar->AddComponent<HpBarController>();
    hp->HpFill = fill;
    hp->TextHP = text;
    hp->isP = isPlayer;
    return hp;
}

// The position is local to `parent`, so a burst keeps its place on the fighter when the fighter's
// root moves or turns. Nothing is played here; the caller stores the returned system for whoever
// triggers it.
ParticleSystem* Particles(World& world, SceneObject* parent, const std::string& name, Color color,
                          Vector3 at) {
    SceneObject* o = world.CreateObject(name, parent);
    o->GetTransform().LocalPosition = at;
    auto* particles = o->AddComponent<ParticleSystem>();
    particles->StartColor = color;
    return particles;
}

// Splits a fighter over two objects: the root holds the FighterController and the placement, the
// model child holds the animator, contact, event catcher and, for the enemy, the customizer. The
// particle bursts hang from the root rather than the model, so they do not belong to what is
// hidden with the model. Fields are filled as the parts appear, because later steps read earlier
// ones.
FighterController* Fighter(World& world, const std::string& name, const FighterTuning& tuning,
                           const ModelAsset& modelAsset, bool isPlayer,
                           const std::shared_ptr<FighterConstitutionConfig>& constitution,
                           const FightLayout& l, Color good, Color perfect,
                           const std::shared_ptr<const FighterContactTuning>& contactTuning) {
    SceneObject* root = world.CreateObject(name);
    root->GetTransform().LocalPosition = tuning.Position;
    root->GetTransform().SetLocalEulerAngles(tuning.Angles);
    auto* fighter = root->AddComponent<FighterController>();
    fighter->IsPlayer = isPlayer;
    fighter->RandomIdle = tuning.RandomIdle;
    fighter->OverrideIdleType = tuning.IdleType;

    // The model: animator, event bridge, body parts. Hiding it hides the fighter.
    SceneObject* model = world.CreateObject(name + "Model", root);
    // Set before the contact and the customizer are made, since both are handed this same animator
    // through the fighter.
    fighter->FighterAnimator = model->AddComponent<Animator>();
    fighter->FighterAnimator->LoadController(kFighterController);
    // The outfit takes the fighter's colour: blue trunks and gloves for the player.
    const FighterModelParts parts =
        BuildFighterModel(world, *model, modelAsset, {{"Outfit", tuning.BodyColor}});
    fighter->AllSkinnedMeshes = parts.All;
    // Before the event bridge: at a blow mark the contact places the bursts the bridge then plays.
    FighterContact* contact = AddFighterContact(*model, parts, fighter->FighterAnimator, contactTuning);
    contact->Fighter = fighter;
    auto* catcher = model->AddComponent<FighterAnimEventsCatcher>();
    catcher->thisFController = fighter;
    catcher->HeadHitForce = tuning.HeadHitForce;
    catcher->HeadHorizontalHitForce = tuning.HeadHorizontalHitForce;
    // This pointer is also the way back to the model object: BuildFightScene goes through it to
    // find the FighterContact.
    fighter->CurrentAnimCatcher = catcher;

    // Both heights are offsets from the fighter's root. The systems with the _BOT ending take the
    // lower one, their partners the upper one.
    const Vector3 upper = l.UpperSpark;
    const Vector3 lower = l.LowerSpark;
    const Color spark = l.SparkColor;
    fighter->HitParticles = Particles(world, root, "HitParticles", spark, upper);
    fighter->HitParticlesBOT = Particles(world, root, "HitParticlesBOT", spark, lower);
    fighter->HitParticles_Good = Particles(world, root, "HitParticles_Good", good, upper);
    fighter->HitParticles_Good_BOT = Particles(world, root, "HitParticles_Good_BOT", good, lower);
    fighter->HitParticles_Perfect = Particles(world, root, "HitParticles_Perfect", perfect, upper);
    fighter->HitParticles_Perfect_BOT = Particles(world, root, "HitParticles_Perfect_BOT", perfect, lower);
    // The empty braces give this burst a default position instead of one of the two spark heights.
    fighter->DeathParticles = Particles(world, root, "DeathParticles", l.KnockOutColor, {});
    fighter->KnockOutParticles = Particles(world, root, "KnockOutParticles", perfect, upper);
    // These are the same systems the controller points to, not copies, so placing one here moves
    // the burst that is later played. The list can be filled only after all of them exist.
    // DeathParticles is not in it.
    contact->HitParticles = {fighter->HitParticles,         fighter->HitParticlesBOT,
                             fighter->HitParticles_Good,    fighter->HitParticles_Good_BOT,
                             fighter->HitParticles_Perfect, fighter->HitParticles_Perfect_BOT,
                             fighter->KnockOutParticles};
    // Held by the contact alone; the controller gets no pointer to it here.
    contact->DodgeParticles = Particles(world, root, "DodgeParticles", l.DodgeColor, upper);

    // The player skips this branch, so `constitution` has no effect for the player even though
    // both calls pass it, and the player's CurCustomizer is not set here.
    if (!isPlayer) {
        // Enemy appearance: the customizer shapes and dresses the model's own parts.
        auto* customizer = model->AddComponent<FighterCustomizer>();
        WireShapingBones(*customizer, parts);
        customizer->HelmetsSkinnedMeshes = parts.Helmets;
        customizer->BodiesSkinnedMeshes = parts.Bodies;
        customizer->FeetSkinnedMeshes = parts.Feet;
        customizer->PantsSkinnedMeshes = parts.Pants;
        customizer->GlovesSkinnedMeshes = parts.Gloves;
        customizer->BeltSkinnedMeshes = parts.Belt;
        customizer->CurrConf = constitution;
        customizer->CurAnim = fighter->FighterAnimator;
        fighter->CurCustomizer = customizer;
    }
    return fighter;
}

// Creates the meter from back to front: plate, three fills, stick, icon, number. Results go
// straight into the controller's fields, so `gc` must exist before the call.
void KnockOutMeter(World& world, SceneObject* aimUi, GameController* gc, const FightSceneTuning& t) {
    SceneObject* meter = Box(world, "KOMeter", aimUi, t.KoMeter);
    Fill(meter, t.FightLook.KoBackColor, FillMethod::None, FillOrigin::Bottom);
    // Each segment holds the running total, so the first is drawn above the second above the third.
    gc->ThirdHitFill =
        Fill(Full(world, "ThirdHitFill", meter), t.PerfectColor, FillMethod::Vertical, FillOrigin::Bottom);
    // For hits worth 0.2, 0.3 and 0.1 of the meter the running totals are 0.2, 0.5 and 0.6. This
    // fill then reaches 0.5, the first covers its lowest 0.2, and the third shows only between 0.5
    // and 0.6.
    gc->SecondHitFill =
        Fill(Full(world, "SecondHitFill", meter), t.GoodColor, FillMethod::Vertical, FillOrigin::Bottom);
    gc->FirstHitFill =
        Fill(Full(world, "FirstHitFill", meter), t.NotBadColor, FillMethod::Vertical, FillOrigin::Bottom);
    // Just the size comes from the tuning's stick box; the stick itself starts at the centre of
    // the meter with no offset. The controller receives its transform to move it from there.
    SceneObject* stick = Box(world, "KOStick", meter, {{0.5f, 0.5f}, {0.0f, 0.0f}, t.KoStick.Size});
    Fill(stick, t.FightLook.KoStickColor, FillMethod::None, FillOrigin::Left);
    gc->StickTransform = &stick->GetTransform();
    gc->KOIconObj = Box(world, "KOIcon", meter, t.KoIcon);
    // Sized from the icon's height, as the health text is from its bar: a height of 80 and a share
    // of 0.5 give 40.
    Text(gc->KOIconObj, "KO", t.KoIcon.Size.y * t.FightLook.KoIconTextShare, t.FightLook.KoIconColor);
    gc->DamageAmountText =
        Text(Box(world, "DamageAmountText", meter, t.DamageText), "0", t.DamageText.FontSize);
}

// Builds one pop-up word. The phrases share a single animator controller and differ in box, term
// and colour, so a change to kPhraseController affects them all.
Animator* Phrase(World& world, const std::string& name, SceneObject* parent, const LayoutBox& box,
                 LocalizationKeys term, Color color) {
    SceneObject* o = Box(world, name, parent, box);
    // The phrase exists from the moment the scene is built, so it starts fully transparent and
    // stays unseen until something raises this alpha.
    o->AddComponent<CanvasGroup>()->SetAlpha(0.0f);
    Text(o, Term(term), box.FontSize, color);
    auto* animator = o->AddComponent<Animator>();
    animator->LoadController(kPhraseController);
    return animator;
}

} // namespace

// Creates the long-lived services before the starter object, so saves and sound are in place by
// the time FirstSceneStarter is added.
void BuildFirstScene(World& world, const FightSceneTuning& t) {
    SceneObject* saves = world.CreateObject("PlayerSaves");
    // Has to stay a reference: the two icons are written into the store's own configuration, and a
    // copy would lose them at the end of this function.
    GeneralConfig& config = saves->AddComponent<PlayerSaves>()->CurrentGeneralConfig;
    config.NormalEnemyIcon = t.NormalEnemyIcon;
    config.AutomatEnemyIcon = t.AutomatEnemyIcon;
    // After the save store, so the sound switches reach the audio manager at creation.
    auto* sound = world.CreateObject("SoundController")->AddComponent<SoundController>();
    // The controller points at the audio manager's playlists and does not own them.
    sound->CurrentPlayListController = &AudioManager::Current().Playlists();
    world.CreateObject("SceneStarter")->AddComponent<FirstSceneStarter>();
    BuildDiagnostics(world);
}

// Works in order of dependency: camera, fighters and arena, then the fight controller, the
// in-fight interface, the mini-games, and last the pre-fight screen with everything laid over it.
// When adding a step, place it after whatever fills the fields it reads.
void BuildFightScene(World& world, const FightSceneTuning& t) {
    // The 3D scene: camera rig and fighters.
    SceneObject* rig = world.CreateObject("CameraRig");
    // Two nested objects keep two motions apart. The director gets the rig's transform, while the
    // shake animation plays on this child, so a shake is added to the current view instead of
    // overwriting it.
    SceneObject* shake = world.CreateObject("CameraShake", rig);
    auto* lens = shake->AddComponent<Camera>();
    lens->Main = true; // the view of the 3D scene
    lens->HorizontalFieldOfView = t.HorizontalFieldOfView;
    lens->NarrowestAspect = t.NarrowestAspect;
    auto* cameraAnimator = shake->AddComponent<Animator>();
    cameraAnimator->LoadController(kCameraShakeController);
    auto* director = world.CreateObject("CameraDirector")->AddComponent<CameraContoller>();
    director->CameraAnimParent = &rig->GetTransform();
    // Every view is a position and a rotation that belong together; a new view needs both fields
    // here and both in the tuning.
    director->DefaultCameraPos = t.Default.Position;
    director->DefaultCameraRot = t.Default.Angles;
    director->CharacterCameraPos = t.Character.Position;
    director->CharacterCameraRot = t.Character.Angles;
    director->FinishingMoveCameraPos = t.FinishingMove.Position;
    director->FinishingMoveCameraRot = t.FinishingMove.Angles;
    director->PlayerWinPos = t.PlayerWin.Position;
    director->PlayerWinRot = t.PlayerWin.Angles;
    director->EnemyWinPos = t.EnemyWin.Position;
    director->EnemyWinRot = t.EnemyWin.Angles;
    director->PlayerDodgePos = t.PlayerDodge.Position;
    director->PlayerDodgeRot = t.PlayerDodge.Angles;
    director->AutomatPos = t.Automat.Position;
    director->AutomatRot = t.Automat.Angles;
    director->AutomatRecordPos = t.AutomatRecord.Position;
    director->AutomatRecordRot = t.AutomatRecord.Angles;
    shake->AddComponent<WorldCameraAnimController>()->CameraAnim = cameraAnimator;

    // Both fighters share the model asset, constitution and contact tuning. They differ in their
    // own FighterTuning and in the flag that marks the player.
    FighterController* player = Fighter(world, "PlayerFighter", t.Player, t.FighterModel, true,
                                        t.Constitution, t.FightLook, t.GoodColor, t.PerfectColor, t.Contact);
    FighterController* enemy = Fighter(world, "EnemyFighter", t.Enemy, t.FighterModel, false, t.Constitution,
                                       t.FightLook, t.GoodColor, t.PerfectColor, t.Contact);
    // The contacts refer to each other, so they can be linked only once both fighters exist. Each
    // sits on its fighter's model object, the one that also carries the event catcher.
    auto* playerContact = player->CurrentAnimCatcher->Object().GetComponent<FighterContact>();
    auto* enemyContact = enemy->CurrentAnimCatcher->Object().GetComponent<FighterContact>();
    playerContact->Opponent = enemyContact;
    enemyContact->Opponent = playerContact;
    enemy->CurrentAutomat = BuildAutomat(world, &enemy->Object(), t.Machine);
    BuildArena(world, t.Arena); // before the fight controller: its colourizer must hear the first Calm

    // The fight controller; its interface references are wired below.
    auto* gc = world.CreateObject("GameController")->AddComponent<GameController>();
    gc->PlayerFighter = player;
    gc->EnemyFighter = enemy;
    gc->HitsCount = t.HitsCount;
    gc->PerfectBot = t.PerfectBot;
    gc->GoodBot = t.GoodBot;
    gc->MaxStickDamagePosY = t.StickRange;
    gc->NotBadColor = t.NotBadColor;
    gc->GoodColor = t.GoodColor;
    gc->PerfectColor = t.PerfectColor;
    // Must be set before the gloves are built, because the loop below reads this colour back from
    // the controller.
    gc->GloveEmptyColor = t.GloveEmptyColor;
    // The controller works on its own flag lists. Both may be lengthened further down, while the
    // tuning stays unchanged.
    gc->WhichAttackMiniGameUse = t.AttackFlags;
    gc->WhichDodgeMiniGameUse = t.DodgeFlags;
    gc->CurrentMiniGamesDifficulty = t.StartDifficulty;

    // In-fight interface.
    SceneObject* fightCanvas = Full(world, "FightCanvas", nullptr);
    // The pre-fight canvas gets order 1, so it is drawn over this one.
    fightCanvas->AddComponent<Canvas>()->SortOrder = 0;
    SceneObject* fightUi = Full(world, "FightUI", fightCanvas);
    // One group over the health bars, the gloves and the dodge, victory and defeat phrases, so all
    // of these fade together. The grade phrases and the knock-out meter belong to the aiming group
    // instead.
    gc->FightUICanvasGroup = fightUi->AddComponent<CanvasGroup>();
    gc->PlayerHP = HealthBar(world, "PlayerHP", fightUi, t.PlayerHp, t.FightLook, true);
    gc->EnemyHP = HealthBar(world, "EnemyHP", fightUi, t.EnemyHp, t.FightLook, false);
    for (int i = 0; i < t.GloveCount; ++i) {
        // A fresh copy on each pass keeps the offsets from piling up. With a centre at x = 100 and
        // a step of 90 the gloves stand at 100, 190 and 280.
        LayoutBox box = t.Gloves;
        box.Center.x += t.GloveStep * static_cast<float>(i);
        SceneObject* glove = Box(world, "Glove" + std::to_string(i), fightUi, box);
        // Image and animator are added in the same pass, so one index means the same glove in both
        // lists.
        gc->GlovesImages.push_back(Icon(glove, gc->GloveEmptyColor, t.Icons.HitMarker));
        auto* gloveAnimator = glove->AddComponent<Animator>();
        gloveAnimator->LoadController(kGloveController);
        gc->GlovesAnimator.push_back(gloveAnimator);
    }

    SceneObject* round = Full(world, "RoundGroup", fightCanvas);
    gc->RoundCanvasGoup = round->AddComponent<CanvasGroup>();
    gc->RoundText = Text(Box(world, "RoundText", round, t.RoundText), "", t.RoundText.FontSize);

    SceneObject* timer = Box(world, "AimingTimer", fightCanvas, t.Timer);
    // Although the timer stays hidden, it is built in full so that the controller's timer fields
    // point at real objects.
    gc->TimerCanvasGroup = timer->AddComponent<CanvasGroup>();
    gc->TimerCanvasGroup->SetAlpha(0.0f); // aiming has no time limit: the timer is never shown
    gc->AimingTimerFilling = Fill(Full(world, "AimingTimerFill", timer), t.FightLook.TimerFillColor,
                                  FillMethod::Horizontal, FillOrigin::Left);
    gc->AimingTimerText = Text(Full(world, "AimingTimerText", timer), "", t.Timer.FontSize);

    SceneObject* aimUi = Full(world, "AimUI", fightCanvas);
    gc->AimUIGroup = aimUi->AddComponent<CanvasGroup>();
    KnockOutMeter(world, aimUi, gc, t);
    // The three grade phrases use the same box and so lie on top of each other; the other phrases
    // share a second box under the fight interface.
    gc->PerfectPharaseAnimator = Phrase(world, "PerfectPhrase", aimUi, t.GradePhrase,
                                        LocalizationKeys::Perfect_phrase, t.PerfectColor);
    gc->GoodPharaseAnimator =
        Phrase(world, "GoodPhrase", aimUi, t.GradePhrase, LocalizationKeys::Good_phrase, t.GoodColor);
    gc->NotBadPhraseAnimator =
        Phrase(world, "NotBadPhrase", aimUi, t.GradePhrase, LocalizationKeys::Normal_phrase, t.NotBadColor);
    gc->DodgePhraseAnimator =
        Phrase(world, "DodgePhrase", fightUi, t.Phrase, LocalizationKeys::Dodge_phrase, t.GoodColor);
    gc->VictoryPhraseAnimator =
        Phrase(world, "VictoryPhrase", fightUi, t.Phrase, LocalizationKeys::Victory_phrase, t.PerfectColor);
    gc->DefeatPhraseAnimator = Phrase(world, "DefeatPhrase", fightUi, t.Phrase,
                                      LocalizationKeys::Defeat_phrase, t.FightLook.DefeatPhraseColor);
    gc->FlawVictoryPhraseAnimator = Phrase(world, "FlawVictoryPhrase", fightUi, t.Phrase,
                                           LocalizationKeys::KOVictory_phrase, t.PerfectColor);

    // Attack mini-games, in the order of the selection grid; every entry needs a flag.
    gc->AllAttackMiniGames.push_back(BuildAimMiniGame(world, t));
    // The position in this list is the index of the matching flag. The circle game appears three
    // times in different forms, at entries 1, 4 and 5, so inserting a game in the middle would
    // shift the flags of those after it.
    gc->AllAttackMiniGames.push_back(BuildCircleMiniGame(world, t, CircleForm::Circle));
    gc->AllAttackMiniGames.push_back(BuildLeftToRightMiniGame(world, t));
    gc->AllAttackMiniGames.push_back(BuildAimPundulumMiniGame(world, t));
    gc->AllAttackMiniGames.push_back(BuildCircleMiniGame(world, t, CircleForm::Rise));
    gc->AllAttackMiniGames.push_back(BuildCircleMiniGame(world, t, CircleForm::Widen));
    gc->AllAttackMiniGames.push_back(BuildParabolaAimMiniGame(world, t));
    // Pads but never cuts: four flags become seven with the last three off, and a longer list is
    // left alone.
    if (gc->WhichAttackMiniGameUse.size() < gc->AllAttackMiniGames.size()) {
        gc->WhichAttackMiniGameUse.resize(gc->AllAttackMiniGames.size(), false);
    }
    // Dodge mini-games: the swipe is entry 6, whose flag turns the camera to the dodge view and fades
    // the player's fighter out when the enemy's turn starts; the swipe fades it back in. Entries 0-5
    // are empty; the slow-motion overlay stands behind flag 0 (the tuning keeps at least 7 flags).
    constexpr std::size_t kSwipeEntry = 6;
    // Entries 0 to 5 are null pointers, so code that walks this list has to check an entry before
    // using it.
    gc->AllDodgeMiniGames.assign(kSwipeEntry + 1, nullptr);
    gc->AllDodgeMiniGames[kSwipeEntry] = BuildSwipeMiniGame(world, t, player, enemy);
    // Same padding as for the attacks. A missing flag becomes false, so the swipe is off unless
    // the tuning turns on entry 6.
    if (gc->WhichDodgeMiniGameUse.size() < gc->AllDodgeMiniGames.size()) {
        gc->WhichDodgeMiniGameUse.resize(gc->AllDodgeMiniGames.size(), false);
    }
    // Takes the enemy's animator by reference, so the enemy must already be built with its
    // FighterAnimator set.
    BuildSlowMoDodgeUI(world, t, *gc, *enemy->FighterAnimator);

    // Before the fight: the tap-to-play prompt and the mini-game selection grid.
    SceneObject* beforeCanvas = Full(world, "BeforeFightCanvas", nullptr);
    gc->BeforeFightCanvas = beforeCanvas->AddComponent<Canvas>();
    gc->BeforeFightCanvas->SortOrder = 1;
    SceneObject* before = Full(world, "BeforeFightUI", beforeCanvas);
    // Three nested groups can be faded separately: the whole pre-fight canvas, this interface
    // within it, and the tap prompt alone.
    gc->BeforeFightUIGroup = before->AddComponent<CanvasGroup>();
    SceneObject* tap = Box(world, "TapToPlay", before, t.TapToPlay);
    gc->TapToPlayGroup = tap->AddComponent<CanvasGroup>();
    Text(tap, "TAP TO PLAY", t.TapToPlay.FontSize);
    // The callback holds a plain pointer to the controller, so the controller must still exist
    // whenever the prompt can be tapped.
    Clickable(
        tap, [gc] { gc->TapToPlayClick(); }, gc);
    // What happened to the player's files (set aside, repaired, not being saved), while it matters.
    SceneObject* notice = Box(world, "SaveNotice", before, t.SaveNotice);
    // Starts empty; the component keeps the label so that it can write the message later.
    notice->AddComponent<SaveNotice>()->Label =
        Text(notice, "", t.SaveNotice.FontSize, t.FightLook.SaveNoticeColor);
    // Between fights (progression): the bridge that the fight hands its result to, with the enemy
    // icon, the window and the upgrade panel (below the mini-game menu, which opens over it).
    ProgressionBridge* progression = BuildProgression(world, *gc, *fightUi, *before, t.Progression, t.Icons);
    // The window's closing fade brings the whole pre-fight canvas in after its card has gone.
    progression->NextFightGroup = beforeCanvas->AddComponent<CanvasGroup>();
    // Has to follow the tap prompt, whose group is handed to the window here. The call also fits
    // both canvases to the screen's safe area, so both must exist.
    BuildSettings(world, *fightCanvas, *beforeCanvas, *before, t.Settings, t.Icons)->CoveredGroup =
        gc->TapToPlayGroup;
    // Last on the waiting screen, so the open menu's backdrop covers the settings button too.
    BuildMiniGameMenu(world, *before, *gc, t.GridToggle, t.Menu);
    BuildFirstHints(world, *gc, t.Menu);
    BuildDiagnosticsOverlays(world, t.Diagnostics);
    // Gets the world and no list of systems, so it comes after the fighters' bursts have been
    // created.
    t.Feedback.ApplyParticles(world);
    BuildHitNumbers(world, *fightCanvas, *gc, t.Feedback);
}

// The callbacks hold a reference to the tuning and read it each time a scene is built, so a
// temporary must not be passed. Names come from SceneNames, which keeps registration in step with
// code that loads scenes through the same enum.
void RegisterScenes(World& world, const FightSceneTuning& tuning) {
    world.RegisterScene(std::string(ToName(SceneNames::FirstScene)),
                        [&tuning](World& w) { BuildFirstScene(w, tuning); });
    world.RegisterScene(std::string(ToName(SceneNames::Game)),
                        [&tuning](World& w) { BuildFightScene(w, tuning); });
}

} // namespace ringside
