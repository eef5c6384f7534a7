#pragma once

#include "core/GameEnums.h"
#include "fighters/FighterConstitutionConfig.h"
#include "fighters/FighterContact.h"
#include "minigames/AimMiniGame_difficulty.h"
#include "minigames/AimPundulumMiniGame_difficulty.h"
#include "minigames/CircleMiniGame_difficulty.h"
#include "minigames/LeftToRightMiniGame_difficulty.h"
#include "minigames/SwipeMiniGame_difficulty.h"
#include "platform/engine/Math.h"
#include "platform/engine/ModelAsset.h"
#include "scenes/AimLayout.h"
#include "scenes/ArenaTuning.h"
#include "scenes/AutomatTuning.h"
#include "scenes/CircleLayout.h"
#include "scenes/DiagnosticsLayout.h"
#include "scenes/FeedbackTuning.h"
#include "scenes/FightLayout.h"
#include "scenes/LayoutBox.h"
#include "scenes/LeftToRightLayout.h"
#include "scenes/MiniGameMenuTuning.h"
#include "scenes/ParabolaAimTuning.h"
#include "scenes/PendulumLayout.h"
#include "scenes/ProgressionLayout.h"
#include "scenes/SettingsLayout.h"
#include "scenes/SlowMoDodgeTuning.h"
#include "scenes/SwipeLayout.h"

#include <memory>
#include <string>
#include <vector>

namespace ringside {

struct CameraPose {
    Vector3 Position;
    Vector3 Angles; // degrees
};

struct FighterTuning {
    Vector3 Position;
    Vector3 Angles;
    Color BodyColor;
    bool RandomIdle = false;
    int IdleType = 0;
    // Newtons, world axes, on the head's rigid body for the one physics step after a finishing blow.
    Vector3 HeadHitForce;
    Vector3 HeadHorizontalHitForce;
};

// Animator controllers of the fight scene, under assets/.
inline constexpr const char* kFighterController = "animators/fighter.json";
inline constexpr const char* kPhraseController = "animators/phrase.json";
inline constexpr const char* kGloveController = "animators/glove.json";
inline constexpr const char* kCameraShakeController = "animators/camera_shake.json";
inline constexpr const char* kCrowdController = "animators/crowd.json";
inline constexpr const char* kFloatingNumberController = "animators/floating_number.json";
// The numbers of the health bars and the coin label: a health gain rises only as far as stays on screen.
inline constexpr const char* kBarNumberController = "animators/bar_number.json";
inline constexpr const char* kChestController = "animators/chest.json";
inline constexpr const char* kAdNotReadyController = "animators/ad_not_ready.json";
inline constexpr const char* kUpgradeIconController = "animators/upgrade_icon.json";

// The icons of the interface's places and the colours drawn only with them, by role, from the
// "interface" and "colors" sections of assets/icons.json. Every name is one of the file's icons.
struct InterfaceIcons {
    std::string HitMarker, Power, Health, UpgradeArrow, Coin, Video, Chest, Bonus, Settings;
    // The swipe prompt: the arrows along the way to swipe, and the markers at the left and right edges
    // (shown for a blow from that side), each pointing the way to swipe: away from its edge.
    std::string SwipeLeft, SwipeRight, SideLeft, SideRight;
    Color VideoBadge, SwipeHint, SwipeText, SwipePlate;
};

// Every tuning value of the fight scene, read from assets/scenes/fight.json.
struct FightSceneTuning {
    int HitsCount = 3;
    float PerfectBot = 0.8f;
    float GoodBot = 0.4f;
    Vector2 StickRange{-387.0f, 387.0f};
    Color NotBadColor, GoodColor, PerfectColor;
    std::vector<bool> AttackFlags;
    std::vector<bool> DodgeFlags;
    DifficultyLevels StartDifficulty = DifficultyLevels::Normal;

    CameraPose Default, Character, FinishingMove, PlayerWin, EnemyWin, PlayerDodge, Automat, AutomatRecord;
    float HorizontalFieldOfView = 50.0f; // degrees, held on screens down to NarrowestAspect (width / height)
    float NarrowestAspect = 9.0f / 16.0f;
    FighterTuning Player, Enemy;

    LayoutBox PlayerHp, EnemyHp, RoundText, Timer, KoMeter, KoStick, KoIcon, DamageText, Phrase;
    // The grade phrases of an attack sit in the bottom band, which the aim never reaches, so the next
    // attempt's aim cannot cover them.
    LayoutBox GradePhrase;
    LayoutBox Gloves, TapToPlay, SaveNotice, GridToggle;
    float GloveStep = 120.0f;
    int GloveCount = 3;
    // The mini-game menu (the selection grid), from assets/scenes/minigame_menu.json.
    MiniGameMenuTuning Menu;
    Color GloveEmptyColor; // a hit marker before its hit is earned

    // Aim mini-game: one record per difficulty level, from assets/minigames/aim_difficulty.json.
    std::vector<AimMiniGame_difficulty> AimDifficulties;
    // The aim mini-game's look, from assets/minigames/aim_layout.json.
    AimLayout Aim;
    // Swipe dodge: one record per difficulty level, from assets/minigames/swipe_difficulty.json.
    std::vector<SwipeMiniGame_difficulty> SwipeDifficulties;
    // The swipe mini-game's look, from assets/minigames/swipe_layout.json.
    SwipeLayout Swipe;
    // Circle hold: one record per difficulty level, from assets/minigames/circle_difficulty.json.
    std::vector<CircleMiniGame_difficulty> CircleDifficulties;
    // The colours of the fight scene's own parts and where the hit sparks start, from
    // assets/scenes/fight_layout.json.
    FightLayout FightLook;
    // The developer overlays' look, from assets/scenes/diagnostics_layout.json.
    DiagnosticsLayout Diagnostics;
    // The hold mini-games' look, from assets/minigames/circle_layout.json.
    CircleLayout Circle;
    // Left-to-right: one record per difficulty level, from assets/minigames/leftright_difficulty.json.
    std::vector<LeftToRightMiniGame_difficulty> LeftToRightDifficulties;
    // The left-to-right mini-game's look, from assets/minigames/leftright_layout.json.
    LeftToRightLayout LeftToRight;
    // The slow-motion dodge overlay, from assets/minigames/slowmo_dodge.json.
    SlowMoDodgeTuning SlowMoDodge;
    // The ring, stands, crowd and lights, from assets/scenes/arena.json.
    ArenaTuning Arena;
    // The punching machine of the bonus levels, from assets/scenes/automat.json.
    AutomatTuning Machine;
    // Pendulum: one record per level of its own, from assets/minigames/pendulum_difficulty.json.
    std::vector<AimPundulumMiniGame_difficulty> PendulumDifficulties;
    // The pendulum's look, from assets/minigames/pendulum_layout.json.
    PendulumLayout Pendulum;
    // The slingshot's scene values, from assets/minigames/slingshot.json.
    ParabolaAimTuning Slingshot;
    // The enemy's portrait beside its health bar and the machine's on a bonus level: icon names, from
    // assets/icons.json.
    std::string NormalEnemyIcon, AutomatEnemyIcon;
    // Hit feedback (particle looks, numbers at the body), from assets/scenes/feedback.json.
    FeedbackTuning Feedback;
    // The between-fights interface, from assets/scenes/progression.json.
    ProgressionLayout Progression;
    // The settings window and its open button, from assets/scenes/settings.json.
    SettingsLayout Settings;
    InterfaceIcons Icons;
    // The fighters' model, from assets/fighters/fighter_model.json.
    ModelAsset FighterModel;
    // The enemies' body shapes and materials, from assets/fighters/constitution.json; shared, since
    // the customizer's authoring switches change it in memory.
    std::shared_ptr<FighterConstitutionConfig> Constitution;
    std::shared_ptr<FighterContactTuning> Contact; // assets/fighters/contact.json

    // Reads the file; returns the first problem as one line naming the file, the key and what was
    // expected, or an empty text.
    static std::string Load(const std::string& path, FightSceneTuning& out);
};

} // namespace ringside
