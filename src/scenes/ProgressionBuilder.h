#pragma once

namespace ringside {

class GameController;
struct InterfaceIcons;
class ProgressionBridge;
struct ProgressionLayout;
class SceneObject;
class World;

// Builds the between-fights interface of the fight scene and its ProgressionBridge: the coin and
// level labels and the upgrade panel on the pre-fight interface, the enemy icon on the fight
// interface, the win or lose window with its progress bar and offers, the chest window, the
// floating-number template, laid out by `layout`. Needs the fight controller's bars and groups to be
// wired already.
ProgressionBridge* BuildProgression(World& world, GameController& gc, SceneObject& fightUi,
                                    SceneObject& beforeFightUi, const ProgressionLayout& layout,
                                    const InterfaceIcons& icons);

} // namespace ringside
