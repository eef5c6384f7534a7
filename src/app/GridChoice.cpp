/*
 * Selects the requested mini-games by tapping the game's own selection grid, as a player would.
 * BeforeFrame is a small state machine called once a frame: it waits for a calm fight scene, lets
 * Plan work out which buttons need a tap, opens the grid, presses them one by one and closes the
 * grid. When the scene's lifetime token expires, the whole sequence runs again for the new scene.
 * An error is final: once error_ is set, later calls do nothing and return false.
 */
#include "app/GridChoice.h"

#include "core/GameController.h"
#include "platform/engine/InputSurface.h"
#include "platform/engine/World.h"

#include <algorithm>
#include <utility>

namespace ringside {
namespace {
struct Named {
    std::string_view Name;
    int Index;
};
// The grid's entries: attack games by their place in the attack list, dodge games by their flag.
constexpr Named kAttacks[] = {{"aim", 0},      {"pendulum", 3}, {"circle", 1},   {"rise", 4},
                              {"widen", 5},    {"sweep", 2},    {"slingshot", 6}};
constexpr Named kDodges[] = {{"swipe", 6}, {"slowmo", 0}};

// Frames a grid button may stay out of reach after the grid was opened.
constexpr int kMaxMissedTaps = 60;

// The views point at string literals in the tables, so they stay valid for the whole run.
template <std::size_t N> std::vector<std::string_view> NamesOf(const Named (&table)[N]) {
    std::vector<std::string_view> names;
    for (const Named& n : table) {
        names.push_back(n.Name);
    }
    return names;
}

template <std::size_t N> std::optional<int> IndexOf(const Named (&table)[N], std::string_view name) {
    for (const Named& n : table) {
        if (n.Name == name) {
            return n.Index;
        }
    }
    return std::nullopt;
}

// True when index is the one flag set: {false, true, false} matches 1, while a second set flag
// fails. The final range check matters for -1, which would otherwise match a list with no flag
// set.
bool OnlySelected(const std::vector<bool>& flags, int index) {
    for (std::size_t i = 0; i < flags.size(); ++i) {
        if (flags[i] != (static_cast<int>(i) == index)) {
            return false;
        }
    }
    return index >= 0 && static_cast<std::size_t>(index) < flags.size();
}
} // namespace

const std::vector<std::string_view>& GridChoice::AttackNames() {
    static const std::vector<std::string_view> names = NamesOf(kAttacks);
    return names;
}

const std::vector<std::string_view>& GridChoice::DodgeNames() {
    static const std::vector<std::string_view> names = NamesOf(kDodges);
    return names;
}

std::optional<int> GridChoice::AttackIndex(std::string_view name) {
    return IndexOf(kAttacks, name);
}

std::optional<int> GridChoice::DodgeIndex(std::string_view name) {
    return IndexOf(kDodges, name);
}

// An unknown name is kept with index -1 rather than refused here; Plan then reports it through
// error_. Attack comes before dodge, and the taps follow that order.
GridChoice::GridChoice(std::string attack, std::string dodge) {
    if (!attack.empty()) {
        choices_.push_back({"--attack", attack, AttackIndex(attack).value_or(-1), true});
    }
    if (!dodge.empty()) {
        choices_.push_back({"--dodge", dodge, DodgeIndex(dodge).value_or(-1), false});
    }
    if (choices_.empty()) {
        step_ = Step::Done;
    }
}

// Needs a live GameController, which BeforeFrame checks first. It returns false with error_ set if
// a choice has no game or button, and true with an empty buttons_ if everything is already
// selected.
bool GridChoice::Plan(World& world) {
    GameController& gc = *GameController::Instance;
    // Plan runs again after a scene reload, so buttons left from an earlier plan must go.
    buttons_.clear();
    for (const Press& choice : choices_) {
        const std::vector<MiniGameBase*>& games = choice.Attack ? gc.AllAttackMiniGames : gc.AllDodgeMiniGames;
        // The clamp only keeps -1 from becoming a huge index; the test below still uses the
        // original value and refuses it.
        const std::size_t i = static_cast<std::size_t>(std::max(choice.Index, 0));
        const bool hasGame = choice.Index >= 0 && (choice.Attack ? i < games.size() && games[i] != nullptr
                                                                  : gc.DodgeFlagHasGame(i));
        // Buttons are found by name, so "pendulum" with index 3 looks for AttackButton3. The
        // tables and the scene's object names have to agree.
        const std::string button = (choice.Attack ? "AttackButton" : "DodgeButton") + std::to_string(choice.Index);
        if (!hasGame || !world.Find(button)) {
            error_ = choice.Flag + ": this build has no " + choice.Name + " mini-game in the selection grid";
            return false;
        }
        // A choice that is already the sole selection needs no tap.
        if (!OnlySelected(choice.Attack ? gc.WhichAttackMiniGameUse : gc.WhichDodgeMiniGameUse, choice.Index)) {
            buttons_.push_back(button);
        }
    }
    return true;
}

// True means the tap was queued, not that the button has acted on it. On false nothing was queued,
// so the caller can try again on a later frame.
bool GridChoice::TapObject(World& world, const std::string& name) {
    SceneObject* o = world.Find(name);
    InputSurface* surface = o ? o->GetComponent<InputSurface>() : nullptr;
    if (!surface || !surface->CanReceive()) {
        return false;
    }
    const Vector2 point = surface->ScreenCenter();
    world.GetInput().Queue(PointerAction::Press, point);
    world.GetInput().Queue(PointerAction::Release, point);
    return true;
}

// Returns true while the grid is being worked. False covers waiting for a scene or for Calm, being
// done and having failed, so only error_ tells a failure apart.
bool GridChoice::BeforeFrame(World& world) {
    if (!error_.empty() || choices_.empty()) {
        return false;
    }
    GameController* gc = GameController::Instance;
    if (!gc) {
        return false; // no fight scene yet
    }
    if (step_ == Step::Done) {
        if (!scene_.expired()) {
            return false;
        }
        step_ = Step::WaitForScene; // the fight scene was loaded again, with its own selection
    }
    switch (step_) {
    case Step::WaitForScene:
        if (gc->CurrentGameState != GameState::Calm) {
            return false; // the grid is offered before a fight
        }
        if (!Plan(world)) {
            return false;
        }
        // Taken before the choice between Done and OpenGrid, so a scene that needed no taps is
        // also watched for a reload.
        scene_ = gc->LifetimeToken();
        step_ = buttons_.empty() ? Step::Done : Step::OpenGrid;
        return step_ != Step::Done;
    case Step::OpenGrid:
        // The toggle is tapped only if the grid is hidden, since a tap on an open grid would close
        // it.
        if (!gc->GridMiniGamesParent->IsVisibleInScene() && !TapObject(world, "GridToggle")) {
            return true; // the toggle is not reachable yet
        }
        step_ = Step::PressButtons;
        return true;
    case Step::PressButtons:
        // One tap a frame, each once the grid opened by the previous frame's tap can take it.
        if (!buttons_.empty()) {
            if (TapObject(world, buttons_.front())) {
                buttons_.erase(buttons_.begin());
                // Only misses in a row count, so each button gets the full allowance of 60 frames.
                missedTaps_ = 0;
            } else if (++missedTaps_ > kMaxMissedTaps) {
                // Reached on the 61st miss in a row. Giving up here keeps an unreachable button
                // from holding the run in this step for ever.
                error_ = "the selection grid's button " + buttons_.front() + " could not be pressed";
                return false;
            }
            return true;
        }
        step_ = Step::CloseGrid;
        return true;
    case Step::CloseGrid:
        // A grid that is already hidden needs no tap, as the toggle would open it again. While the
        // toggle cannot be reached, the step repeats on the next frame.
        if (gc->GridMiniGamesParent->IsVisibleInScene() && !TapObject(world, "GridToggle")) {
            return true;
        }
        step_ = Step::Done;
        return true;
    case Step::Done:
        break;
    }
    return false;
}

} // namespace ringside
