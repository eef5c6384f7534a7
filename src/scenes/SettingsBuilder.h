#pragma once

namespace ringside {

struct InterfaceIcons;
class SceneObject;
class SettingsWindow;
struct SettingsLayout;
class World;

// Builds the settings of the fight scene: the button on the pre-fight interface that opens the
// window, the window itself (a card with the music, sounds and vibration switches and a close
// button), and the fitting of the fight and pre-fight canvases' top edge below the notch of tall
// screens, laid out by `layout`.
SettingsWindow* BuildSettings(World& world, SceneObject& fightCanvas, SceneObject& beforeFightCanvas,
                              SceneObject& beforeFightUi, const SettingsLayout& layout,
                              const InterfaceIcons& icons);

} // namespace ringside
