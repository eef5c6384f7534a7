/*
 * Assembles the floating damage numbers: first a template holding an animator and two text labels,
 * then a layer stretched over the fight canvas whose HitNumbers component receives that template,
 * the bones to use and the tuned distances. The bones are looked up once, during the build, so
 * both fighters must already be set on the controller. Lengths that depend on the text are derived
 * from its size, so changing the size alone keeps the proportions.
 */
#include "scenes/HitNumbersBuilder.h"

#include "core/GameController.h"
#include "fighters/FighterController.h"
#include "platform/engine/Animator.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/World.h"
#include "presentation/HitNumbers.h"
#include "progression/NumbersDin.h"
#include "scenes/FeedbackTuning.h"
#include "scenes/FightSceneTuning.h"

#include <string_view>

namespace ringside {
namespace {

// The object stretches over its parent, so the centred text stays in the middle of whatever box
// the template is given.
TextLabel* CentredText(World& world, const char* name, SceneObject* parent, float size) {
    SceneObject* o = world.CreateObject(name, parent);
    o->AddComponent<RectTransform>()->SetStretched();
    auto* label = o->AddComponent<TextLabel>();
    label->Size = size;
    label->Alignment = TextAlignment::Center;
    return label;
}

} // namespace

void BuildHitNumbers(World& world, SceneObject& fightCanvas, GameController& gc,
                     const FeedbackTuning& tuning) {
    SceneObject* root = world.CreateTemplate("HitNumber");
    // The box grows with the text: a ratio of {4, 1.5} at size 100 gives 400 x 150.
    const Vector2 box = tuning.HitNumberBoxPerSize * tuning.HitNumberSize;
    root->AddComponent<RectTransform>()->SetCentered({0.5f, 0.5f}, {}, box);
    root->AddComponent<CanvasGroup>();
    auto* number = root->AddComponent<NumbersDin>();
    number->CurAnimator = root->AddComponent<Animator>();
    number->CurAnimator->LoadController(kFloatingNumberController);
    number->Text_ = CentredText(world, "Text_", root, tuning.HitNumberSize);
    number->TextR = CentredText(world, "TextR", root, tuning.HitNumberSize);

    SceneObject* layer = world.CreateObject("HitNumbers", &fightCanvas);
    auto* rect = layer->AddComponent<RectTransform>();
    rect->SetStretched();
    auto* numbers = layer->AddComponent<HitNumbers>();
    numbers->NumberTemplate = root;
    numbers->Layer = rect;
    // A missing bone gives null, but the fighter itself is dereferenced unchecked and must exist.
    const auto bone = [](const FighterController* fighter, std::string_view name) -> Transform* {
        SceneObject* found = fighter->Object().FindDescendant(name);
        return found ? &found->GetTransform() : nullptr;
    };
    numbers->PlayerBody = bone(gc.PlayerFighter, "Chest");
    numbers->EnemyBody = bone(gc.EnemyFighter, "Chest");
    // Searched under the enemy like the chest; null when that enemy has no such object.
    numbers->MachineBody = bone(gc.EnemyFighter, "AutomatBag");
    numbers->Lift = tuning.HitNumberLift;
    numbers->MachineLift = tuning.HitNumberMachineLift;
    numbers->OnEnemy = tuning.HitNumberOnEnemy;
    numbers->OnPlayer = tuning.HitNumberOnPlayer;
    // The x and y of HitNumberKeep are multiples of the text size, while z is passed on unscaled:
    // x of 0.6 at size 100 gives a width of 60.
    numbers->CharacterWidth = tuning.HitNumberKeep.x * tuning.HitNumberSize;
    numbers->Height = tuning.HitNumberKeep.y * tuning.HitNumberSize;
    numbers->Travel = tuning.HitNumberKeep.z;
}

} // namespace ringside
