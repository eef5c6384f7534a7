/*
 * Builds the mini-game menu in one pass and wires it to the controller. The tuned games are first
 * filtered to those the scene has, the panel's height is summed from the rows they need, and then
 * title, sections, buttons and notes are placed downwards from the panel's top. Clicks go to the
 * controller, and a click on a game also refreshes the MiniGameMenu component. That component and
 * the controller's border lists are indexed by a game's entry, not by its button's place on the
 * panel.
 */
#include "scenes/MiniGameMenuBuilder.h"

#include "core/GameController.h"
#include "core/MiniGameMenu.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputSurface.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/World.h"
#include "platform/services/Localization.h"
#include "scenes/FightSceneTuning.h"
#include "scenes/InterfaceParts.h"
#include "scenes/MiniGameMenuTuning.h"

#include <functional>

namespace ringside {
namespace {

using ui::Box;
using ui::Clickable;
using ui::Full;
using ui::Icon;
using ui::Paint;
using ui::Text;

// The middle of the parent's top edge. As y points up, everything hung from it has a negative y.
constexpr Vector2 kTop{0.5f, 1.0f};

// The menu's texts are terms of the localisation data named in its tuning file.
std::string Translated(const std::string& term) {
    return Localization::Instance().Translate(term);
}

// Division rounded up, so a part-filled row counts as a whole one: 7 buttons in 2 columns take (7
// + 1) / 2 = 4 rows, and no buttons take none. The column count must not be 0; the tuning's Load
// refuses empty column lists.
std::size_t Rows(std::size_t buttons, std::size_t columns) {
    return (buttons + columns - 1) / columns;
}

// Gaps lie only between rows: 3 rows of 100 with a gap of 20 take 340. Zero rows are handled apart
// because rows - 1 is unsigned and would wrap round to a huge number.
float BlockHeight(std::size_t rows, float rowHeight, float gap) {
    return rows == 0 ? 0.0f : static_cast<float>(rows) * rowHeight + static_cast<float>(rows - 1) * gap;
}

// Lives only for the length of one build. Click handlers therefore capture the controller and menu
// pointers by value and never this object.
class MenuBuilder {
public:
    MenuBuilder(World& world, GameController& gc, const MiniGameMenuTuning& t)
        : world_(world), gc_(gc), t_(t) {}

    void Build(SceneObject& parent, const LayoutBox& toggleBox) {
        BuildMenu(parent);
        // After the menu, so the toggle stays above its backdrop and closes it where it opened it.
        SceneObject* toggle =
            Box(world_, "GridToggle", &parent, toggleBox.Anchor, toggleBox.Center, toggleBox.Size);
        Paint(toggle, {0.1f, 0.1f, 0.15f, 0.8f});
        // A fifth of the toggle's height is taken off each side, so a 100 x 100 toggle gets a 60 x
        // 60 icon.
        const float iconInset = toggleBox.Size.y * 0.2f;
        Icon(Full(world_, "GridToggleIcon", toggle, iconInset, iconInset, iconInset, iconInset), t_.TextColor,
             "sports_esports");
        Clickable(
            toggle, [gc = &gc_] { gc->OnOffMinigamesGrid(); }, &gc_);
    }

private:
    // Works in two steps: the heights are measured first, then y runs down the panel as each block
    // is placed. The steps subtracted from y must match the terms summed in the panel's height; a
    // block added to one and not the other leaves a hole or spills over the edge.
    void BuildMenu(SceneObject& parent) {
        // Filtered before anything is measured, since the heights depend on the buttons really
        // shown, not on the games listed.
        const std::vector<const MiniGameMenuTuning::Game*> attack = Offered(t_.Attack, true);
        const std::vector<const MiniGameMenuTuning::Game*> dodge = Offered(t_.Dodge, false);
        const std::size_t columns = t_.Columns.size();
        const std::size_t gameColumns = t_.GameColumns.size();
        const std::size_t levels = t_.LevelTerms.size();
        // The distance Section() moves down: the title and the gap below it.
        const float section = t_.SectionHeight + t_.SectionGap;
        const float attackHeight =
            BlockHeight(Rows(attack.size(), gameColumns), t_.GameButtonSize.y, t_.GameRowGap);
        const float dodgeHeight =
            BlockHeight(Rows(dodge.size(), gameColumns), t_.GameButtonSize.y, t_.GameRowGap);
        const float levelHeight = BlockHeight(Rows(levels, columns), t_.LevelButtonSize.y, t_.LevelRowGap);
        // The panel is as tall as what it holds, so no row can spill out of it.
        const float height = t_.Padding + t_.TitleHeight + t_.BlockGap + section + attackHeight +
                             t_.BlockGap + section + dodgeHeight + t_.BlockGap + section + levelHeight +
                             t_.SectionGap + 2.0f * t_.NoteHeight + t_.Padding;

        // A backdrop over the whole screen dims what lies under the menu and takes the taps that miss
        // the panel: one closes the menu, and none reaches the prompt or the offers underneath.
        // It reaches past the parent's safe area, over any notch or rounded corner.
        const float o = -t_.BackdropOverscan;
        // Full takes insets, so negative ones enlarge the object: 600 on each side of a 1080 x
        // 1920 parent makes it 2280 x 3120. Being equal on all sides, they leave the centre where
        // it was, and the panel can be placed from it.
        SceneObject* menu = Full(world_, "MiniGamesGrid", &parent, o, o, o, o);
        Paint(menu, t_.BackdropColor);
        Clickable(
            menu, [gc = &gc_] { gc->OnOffMinigamesGrid(); }, &gc_);
        menu->SetShown(false);
        gc_.GridMiniGamesParent = menu;
        SceneObject* panel =
            Box(world_, "MenuPanel", menu, {0.5f, 0.5f}, t_.PanelCenter, {t_.PanelWidth, height});
        Paint(panel, t_.PanelColor);
        Clickable(panel); // a tap between the buttons stays on the panel
        menu_ = menu->AddComponent<MiniGameMenu>();
        menu_->Controller = &gc_;
        menu_->GreyedAlpha = t_.GreyedAlpha;
        menu_->OwnLevelNote = Translated(t_.OwnNoteTerm);
        menu_->NoLevelNote = Translated(t_.NoneNoteTerm);
        // These lists have one slot per entry of the controller's own lists. An entry without a
        // button keeps the shared level and an empty name.
        menu_->Attack.Levels.assign(gc_.WhichAttackMiniGameUse.size(), LevelUse::Shared);
        menu_->Attack.Names.assign(gc_.WhichAttackMiniGameUse.size(), std::string());
        menu_->Dodge.Levels.assign(gc_.WhichDodgeMiniGameUse.size(), LevelUse::Shared);
        menu_->Dodge.Names.assign(gc_.WhichDodgeMiniGameUse.size(), std::string());

        // The running position, measured from the panel's top edge. Boxes are placed by their
        // centre, so each one sits half its height below y.
        float y = -t_.Padding;
        const float inner = t_.PanelWidth - 2.0f * t_.Padding;
        // The width gives up the close button's size on both sides, not just the right, so the
        // title stays centred and clear of it: 980 - 72 - 200 = 708.
        Text(Box(world_, "MenuTitle", panel, kTop, {0.0f, y - t_.TitleHeight * 0.5f},
                 {inner - 2.0f * t_.CloseSize, t_.TitleHeight}),
             Translated(t_.TitleTerm), t_.TitleFontSize, t_.TextColor);
        // Hung from the top right corner, so a negative x leads inwards: padding 36 and size 100
        // put the centre at -86.
        SceneObject* close =
            Box(world_, "MenuClose", panel, {1.0f, 1.0f},
                {-t_.Padding - t_.CloseSize * 0.5f, y - t_.TitleHeight * 0.5f}, {t_.CloseSize, t_.CloseSize});
        Paint(close, t_.FaceColor);
        Icon(Full(world_, "MenuCloseIcon", close, t_.CloseSize * 0.2f, t_.CloseSize * 0.2f,
                  t_.CloseSize * 0.2f, t_.CloseSize * 0.2f),
             t_.TextColor, "close");
        Clickable(
            close, [gc = &gc_] { gc->OnOffMinigamesGrid(); }, &gc_);
        y -= t_.TitleHeight + t_.BlockGap;

        y = Section(panel, "AttackTitle", t_.AttackTerm, y);
        // One border slot per entry, null where the game has no button, so readers of the list
        // must expect null.
        gc_.SelectedAttackMiniGamesBorders.assign(gc_.WhichAttackMiniGameUse.size(), nullptr);
        // Here i is the button's place in the grid and entry the game's index; they part as soon
        // as a game is skipped or the tuning orders them differently. Offered() has ensured that
        // entry lies within the lists.
        for (std::size_t i = 0; i < attack.size(); ++i) {
            const MiniGameMenuTuning::Game& game = *attack[i];
            const auto entry = static_cast<std::size_t>(game.Entry);
            menu_->Attack.Levels[entry] = game.Level;
            menu_->Attack.Names[entry] = Translated(game.Term);
            gc_.SelectedAttackMiniGamesBorders[entry] =
                GameButton(panel, "AttackButton", game, i, y, [gc = &gc_, menu = menu_, index = game.Entry] {
                    // The switch comes before the refresh, so that the menu is brought up to date
                    // with the new choice.
                    gc->SwitchToAttackMiniGameNUM(index);
                    menu->Refresh();
                });
        }
        // The block's height has no gap after its last row, so the space before the next section
        // is added here.
        y -= attackHeight + t_.BlockGap;

        y = Section(panel, "DodgeTitle", t_.DodgeTerm, y);
        // Same scheme as the attack games, with the dodge flag as the index.
        gc_.SelectedDodgeMiniGamesBorders.assign(gc_.WhichDodgeMiniGameUse.size(), nullptr);
        for (std::size_t i = 0; i < dodge.size(); ++i) {
            const MiniGameMenuTuning::Game& game = *dodge[i];
            const auto entry = static_cast<std::size_t>(game.Entry);
            menu_->Dodge.Levels[entry] = game.Level;
            menu_->Dodge.Names[entry] = Translated(game.Term);
            gc_.SelectedDodgeMiniGamesBorders[entry] =
                GameButton(panel, "DodgeButton", game, i, y, [gc = &gc_, menu = menu_, index = game.Entry] {
                    gc->SwitchToDodgeMiniGameNUM(index);
                    menu->Refresh();
                });
        }
        y -= dodgeHeight + t_.BlockGap;

        // The difficulty row, with its title, greys as a whole while the chosen game ignores it.
        SceneObject* row =
            Box(world_, "DifficultyRow", panel, kTop, {0.0f, y - (section + levelHeight) * 0.5f},
                {t_.PanelWidth, section + levelHeight});
        menu_->DifficultyRow = row->AddComponent<CanvasGroup>();
        // Positions start again at 0 here because the parent is now the row, whose top edge lies
        // at the panel's current y.
        const float rowTop = Section(row, "DifficultyTitle", t_.DifficultyTerm, 0.0f);
        // The loop index serves as the enum value, as the index of the term and as the argument of
        // ChangeDifficultyLevel, so the terms must stay in level order.
        for (std::size_t level = 0; level < levels; ++level) {
            const std::string name(ToName(static_cast<DifficultyLevels>(level)));
            // Filled row by row: with 3 columns, level 4 goes to column 1 of row 1, both counted
            // from 0.
            const float x = t_.Columns[level % columns];
            const float top =
                rowTop - static_cast<float>(level / columns) * (t_.LevelButtonSize.y + t_.LevelRowGap);
            SceneObject* button = Box(world_, "Difficulty" + name, row, kTop,
                                      {x, top - t_.LevelButtonSize.y * 0.5f}, t_.LevelButtonSize);
            SceneObject* border = Face(button);
            Text(Full(world_, "Difficulty" + name + "Name", button), Translated(t_.LevelTerms[level]),
                 t_.LevelFontSize, t_.TextColor);
            Clickable(
                button, [gc = &gc_, value = static_cast<int>(level)] { gc->ChangeDifficultyLevel(value); },
                &gc_);
            // Appended in level order, so a border's index equals its level as long as the list
            // starts empty.
            gc_.SelectedDifficulties.push_back(border);
        }
        y -= section + levelHeight + t_.SectionGap;
        // One line for the attack game and one for the dodge game, each empty while its game takes it.
        menu_->AttackNote = Text(Box(world_, "DifficultyNote", panel, kTop, {0.0f, y - t_.NoteHeight * 0.5f},
                                     {inner, t_.NoteHeight}),
                                 "", t_.NoteFontSize, t_.TagColor);
        // The second note sits directly under the first; together they are the two note heights
        // counted in the panel's height.
        y -= t_.NoteHeight;
        menu_->DodgeNote = Text(Box(world_, "DifficultyDodgeNote", panel, kTop,
                                    {0.0f, y - t_.NoteHeight * 0.5f}, {inner, t_.NoteHeight}),
                                "", t_.NoteFontSize, t_.TagColor);
    }

    // The games of a list that this scene has, each once; the others get no button.
    std::vector<const MiniGameMenuTuning::Game*> Offered(const std::vector<MiniGameMenuTuning::Game>& games,
                                                         bool attackList) const {
        std::vector<const MiniGameMenuTuning::Game*> offered;
        // One mark per entry, all false at first, to drop repeated games.
        std::vector<bool> taken(attackList ? gc_.WhichAttackMiniGameUse.size()
                                           : gc_.WhichDodgeMiniGameUse.size());
        for (const MiniGameMenuTuning::Game& game : games) {
            // Each index is compared with its list's size before the list is read, so an entry
            // beyond this scene's games is left out instead of read out of range.
            const auto entry = static_cast<std::size_t>(game.Entry);
            const bool exists = attackList
                                    ? entry < gc_.AllAttackMiniGames.size() &&
                                          gc_.AllAttackMiniGames[entry] != nullptr && entry < taken.size()
                                    : gc_.DodgeFlagHasGame(entry) && entry < taken.size();
            // The first listing of an entry wins: entries 0, 2, 0 give two buttons, and the third
            // record's texts are ignored.
            if (exists && !taken[entry]) {
                taken[entry] = true;
                // Points into the tuning's own list, so the result is good only while that list is
                // unchanged.
                offered.push_back(&game);
            }
        }
        return offered;
    }

    // A section title at `y` (from the top of `parent`); returns where its buttons begin.
    float Section(SceneObject* parent, const std::string& name, const std::string& term, float y) {
        Text(Box(world_, name, parent, kTop, {0.0f, y - t_.SectionHeight * 0.5f},
                 {t_.PanelWidth - 2.0f * t_.Padding, t_.SectionHeight}),
             Translated(term), t_.SectionFontSize, t_.SectionColor);
        // With a height of 56 and a gap of 12, a title at -154 has its buttons begin at -222.
        return y - t_.SectionHeight - t_.SectionGap;
    }

    // The selection rim (hidden until chosen) behind the button's face; returns the rim.
    SceneObject* Face(SceneObject* button) {
        const std::string& name = button->Name();
        // The rim fills the whole button and is made before the face, which covers all but a
        // border of RimWidth. Made the other way round, the rim would hide the face when shown.
        SceneObject* rim = Full(world_, name + "Selected", button);
        Paint(rim, t_.RimColor);
        rim->SetShown(false);
        Paint(Full(world_, name + "Face", button, t_.RimWidth, t_.RimWidth, t_.RimWidth, t_.RimWidth),
              t_.FaceColor);
        return rim;
    }

    // Places one button by its slot among the offered games, builds its rim, face, icon and texts,
    // and returns the rim for the controller's border list.
    SceneObject* GameButton(SceneObject* panel, const std::string& prefix,
                            const MiniGameMenuTuning::Game& game, std::size_t slot, float top,
                            std::function<void()> onClick) {
        const std::size_t columns = t_.GameColumns.size();
        // With 2 columns, slot 3 is column 1 of row 1. For a top of -222, a height of 100 and a
        // gap of 20, its centre is at -222 - 120 - 50 = -392.
        const float x = t_.GameColumns[slot % columns];
        const float y = top - static_cast<float>(slot / columns) * (t_.GameButtonSize.y + t_.GameRowGap) -
                        t_.GameButtonSize.y * 0.5f;
        // Named by entry rather than slot, so a game's button keeps its name when other games are
        // absent.
        const std::string name = prefix + std::to_string(game.Entry);
        SceneObject* button = Box(world_, name, panel, kTop, {x, y}, t_.GameButtonSize);
        SceneObject* rim = Face(button);
        Icon(Box(world_, name + "Icon", button, {0.5f, 0.5f}, {t_.IconX, 0.0f}, {t_.IconSize, t_.IconSize}),
             t_.TextColor, game.Icon);
        // Boxes placed from their left edge: the texts are left-aligned in them.
        Text(Box(world_, name + "Name", button, {0.5f, 0.5f}, {t_.NameX + t_.NameWidth * 0.5f, 0.0f},
                 {t_.NameWidth, t_.NameFontSize * 1.2f}),
             Translated(game.Term), t_.NameFontSize, t_.TextColor, TextAlignment::Left);
        // HowToX is the left edge, and half the width turns it into the centre that Box wants:
        // -115 + 280 = 165.
        Text(Box(world_, name + "HowTo", button, {0.5f, 0.5f}, {t_.HowToX + t_.HowToWidth * 0.5f, 0.0f},
                 {t_.HowToWidth, t_.HowToFontSize * 1.2f}),
             Translated(game.HowTo), t_.HowToFontSize, t_.TagColor, TextAlignment::Left);
        Clickable(button, std::move(onClick), &gc_);
        return rim;
    }

    World& world_;
    GameController& gc_;
    const MiniGameMenuTuning& t_;
    // Set in BuildMenu before any game button is made, because their click handlers copy this
    // pointer.
    MiniGameMenu* menu_ = nullptr;
};

} // namespace

// The builder is a temporary, gone when this returns. The controller must outlast the build, as
// the handlers and the menu component keep its address.
void BuildMiniGameMenu(World& world, SceneObject& parent, GameController& gc, const LayoutBox& toggle,
                       const MiniGameMenuTuning& t) {
    MenuBuilder(world, gc, t).Build(parent, toggle);
}

} // namespace ringside
