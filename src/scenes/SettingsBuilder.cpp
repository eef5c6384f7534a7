#include "scenes/SettingsBuilder.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputSurface.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/World.h"
#include "platform/services/Device.h"
#include "platform/services/Localization.h"
#include "saves/MusicSwitchButton.h"
#include "saves/SafeAreaSizer.h"
#include "saves/SettingsWindow.h"
#include "saves/SoundsSwitchButton.h"
#include "saves/VibrationSwitchButton.h"
#include "scenes/FightSceneTuning.h"
#include "scenes/InterfaceParts.h"
#include "scenes/SettingsLayout.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace ringside {
namespace {

using namespace ui;

// The settings button: a dark tile with the settings icon.
void OpenButton(World& world, SceneObject& beforeFightUi, SettingsWindow* window, const SettingsLayout& l,
                const InterfaceIcons& icons) {
    SceneObject* button = Box(world, "SettingsButton", &beforeFightUi, l.OpenButton);
    Paint(button, l.OpenButtonColor);
    const float inset = l.OpenButtonIconInset;
    Icon(Full(world, "SettingsIcon", button, inset, inset, inset, inset), l.Text, icons.Settings);
    Clickable(button)->Tapped.Add([window] { window->OpenWindow(); }, window);
}

// One look of a switch: a coloured plate with its knob on the side of the word it shows.
SceneObject* SwitchLook(World& world, SceneObject* button, const SettingsLayout& l, const std::string& name,
                        bool on) {
    SceneObject* look = Full(world, name, button);
    Paint(look, on ? l.OnFace : l.OffFace);
    const float knobX = on ? l.SwitchKnobX : -l.SwitchKnobX;
    Paint(Box(world, name + "Knob", look, {0.5f, 0.5f}, {knobX, 0.0f}, l.SwitchKnobSize), l.Text, "Circle");
    Text(Box(world, name + "Text", look, {0.5f, 0.5f}, {-knobX * l.SwitchWordShift, 0.0f}, l.SwitchWordSize),
         on ? "ON" : "OFF", l.SwitchWordFontSize, on ? l.Text : l.Grey);
    return look;
}

// A box of a row, moved to the row's height.
LayoutBox AtRow(LayoutBox box, float y) {
    box.Center.y += y;
    return box;
}

// A row of the card: the setting's name and its switch.
template <typename Switch>
Switch* SwitchRow(World& world, SceneObject* card, const SettingsLayout& l, const std::string& name,
                  const std::string& title, float y, void (Switch::*onClick)()) {
    Text(Box(world, name + "Title", card, AtRow(l.RowTitle, y)), title, l.RowTitle.FontSize, l.Text,
         TextAlignment::Left);
    SceneObject* button = Box(world, name + "Switch", card, AtRow(l.RowSwitch, y));
    auto* toggle = button->AddComponent<Switch>();
    toggle->ObjectEnable = SwitchLook(world, button, l, name + "On", true);
    toggle->ObjectDisable = SwitchLook(world, button, l, name + "Off", false);
    Clickable(button)->Tapped.Add([toggle, onClick] { (toggle->*onClick)(); }, toggle);
    return toggle;
}

// The inset that keeps the top edge clear of the notch, in interface units: the device's own when
// it reports a larger one.
std::int32_t NotchInset(const World& world, float fallback) {
    const Rect safe = Device::Current().SafeArea(world.ScreenWidth(), world.ScreenHeight());
    const float pixels = static_cast<float>(world.ScreenHeight()) - safe.Max.y;
    return static_cast<std::int32_t>(
        std::ceil(std::max(fallback, pixels / Canvas::InterfaceScale(world))));
}

// The strip the device keeps at the bottom (a home indicator), in interface units; none when it
// reports none. The bottom row of the interface stands on it while the scene still fills the screen.
float HomeIndicatorInset(const World& world) {
    const Rect safe = Device::Current().SafeArea(world.ScreenWidth(), world.ScreenHeight());
    return std::ceil(std::max(0.0f, safe.Min.y) / Canvas::InterfaceScale(world));
}

void FitToSafeArea(SceneObject& panel, std::int32_t notchInset, float bottomInset) {
    auto* sizer = panel.AddComponent<SafeAreaSizer>();
    sizer->TargetToFix = panel.GetComponent<RectTransform>();
    sizer->TopValueNormal = 0;
    sizer->TopValueFixed = notchInset;
    sizer->SetBottom(bottomInset);
}

} // namespace

SettingsWindow* BuildSettings(World& world, SceneObject& fightCanvas, SceneObject& beforeFightCanvas,
                              SceneObject& beforeFightUi, const SettingsLayout& l,
                              const InterfaceIcons& icons) {
    // Whole canvases, so that the top bar and the aiming timer below it move together.
    const std::int32_t notch = NotchInset(world, l.NotchInset);
    const float bottom = HomeIndicatorInset(world);
    FitToSafeArea(fightCanvas, notch, bottom);
    FitToSafeArea(beforeFightCanvas, notch, bottom);

    SceneObject* root = Full(world, "SettingsWindow", nullptr);
    auto* window = root->AddComponent<SettingsWindow>();
    window->WindowCanvas = root->AddComponent<Canvas>();
    window->WindowCanvas->SortOrder = l.WindowSortOrder;
    window->WindowUIGroup = root->AddComponent<CanvasGroup>();
    OpenButton(world, beforeFightUi, window, l, icons);

    // The dimmed backdrop takes every touch that misses the card, so none reaches the game below.
    SceneObject* dim = Full(world, "SettingsDim", root);
    Paint(dim, l.Dim);
    Clickable(dim);
    // The card and its shadow fade together, over the dimming.
    SceneObject* cardLayer = Full(world, "SettingsCardLayer", root);
    window->CardGroup = cardLayer->AddComponent<CanvasGroup>();
    SceneObject* shadow = Box(world, "SettingsCardShadow", cardLayer, {0.5f, 0.5f},
                              {0.0f, l.CardRaise + l.CardShadowOffset}, l.CardSize);
    Paint(shadow, l.CardShadow);
    SceneObject* card = Box(world, "SettingsCard", cardLayer, {0.5f, 0.5f}, {0.0f, l.CardRaise}, l.CardSize);
    Paint(card, l.Card);
    Text(Box(world, "SettingsTitle", card, l.Title), "SETTINGS", l.Title.FontSize, l.Text);

    const auto caption = [](const char* term) { return Localization::Instance().Translate(term); };
    SwitchRow<MusicSwitchButton>(world, card, l, "Music", caption("Music_setting"), l.MusicRowY,
                                 &MusicSwitchButton::SwitchMusic);
    SwitchRow<SoundsSwitchButton>(world, card, l, "Sounds", caption("Sounds_setting"), l.SoundsRowY,
                                  &SoundsSwitchButton::SwitchSounds);
    SwitchRow<VibrationSwitchButton>(world, card, l, "Vibration", caption("Vibration_setting"),
                                     l.VibrationRowY,
                                     &VibrationSwitchButton::SwitchVibration);

    // The one primary button.
    SceneObject* close = Box(world, "SettingsCloseButton", card, l.CloseButton);
    RoundedButton(world, close, "CLOSE", {l.CloseFace, l.CloseShadow, "", l.CloseButton.FontSize});
    Clickable(close)->Tapped.Add([window] { window->CloseWindow(); }, window);
    return window;
}

} // namespace ringside
