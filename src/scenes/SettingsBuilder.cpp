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

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace ringside {
namespace {

using namespace ui;

// Reference-layout units (1080 x 1920, y up). The window lies above every other canvas.
constexpr int kWindowSortOrder = 3;
// The settings button mirrors the selection-grid toggle in the other bottom corner, clear of the
// tap-to-play prompt (which starts 210 units up) and of the upgrade buttons above it.
constexpr Vector2 kOpenButtonCenter{110.0f, 110.0f};
constexpr Vector2 kOpenButtonSize{160.0f, 160.0f};
constexpr Vector2 kCardSize{860.0f, 1000.0f};
// Raised so that its bottom edge and close button stay where the two-row card had them.
constexpr float kCardRaise = 90.0f;
constexpr Vector2 kSwitchSize{240.0f, 110.0f};
constexpr Vector2 kPrimaryButton{640.0f, 150.0f};
// Status bar and notch of a 9:19.5 phone when the device reports no inset of its own.
constexpr float kNotchInset = 110.0f;

const Color kCard{0.12f, 0.13f, 0.2f, 0.97f};
const Color kCardShadow{0.0f, 0.0f, 0.0f, 0.45f};
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Color kGrey{0.55f, 0.55f, 0.6f, 1.0f};
const Color kOnFace{0.2f, 0.75f, 0.3f, 1.0f};
const Color kOffFace{0.3f, 0.31f, 0.38f, 1.0f};
const Color kPrimaryFace{0.18f, 0.45f, 0.95f, 1.0f};
const Color kPrimaryShadow{0.08f, 0.22f, 0.55f, 1.0f};

// The settings button: a dark tile with the settings icon.
void OpenButton(World& world, SceneObject& beforeFightUi, SettingsWindow* window, const InterfaceIcons& icons) {
    SceneObject* button =
        Box(world, "SettingsButton", &beforeFightUi, {0.0f, 0.0f}, kOpenButtonCenter, kOpenButtonSize);
    Paint(button, {0.1f, 0.1f, 0.15f, 0.8f});
    Icon(Full(world, "SettingsIcon", button, 20.0f, 20.0f, 20.0f, 20.0f), kWhite, icons.Settings);
    Clickable(button)->Tapped.Add([window] { window->OpenWindow(); }, window);
}

// One look of a switch: a coloured plate with its knob on the side of the word it shows.
SceneObject* SwitchLook(World& world, SceneObject* button, const std::string& name, bool on) {
    SceneObject* look = Full(world, name, button);
    Paint(look, on ? kOnFace : kOffFace);
    const float knobX = on ? 65.0f : -65.0f;
    Paint(Box(world, name + "Knob", look, {0.5f, 0.5f}, {knobX, 0.0f}, {84.0f, 84.0f}), kWhite, "Circle");
    Text(Box(world, name + "Text", look, {0.5f, 0.5f}, {-knobX * 0.75f, 0.0f}, {130.0f, 90.0f}),
         on ? "ON" : "OFF", 48.0f, on ? kWhite : kGrey);
    return look;
}

// A row of the card: the setting's name and its switch.
template <typename Switch>
Switch* SwitchRow(World& world, SceneObject* card, const std::string& name, const std::string& title, float y,
                  void (Switch::*onClick)()) {
    Text(Box(world, name + "Title", card, {0.5f, 0.5f}, {-150.0f, y}, {440.0f, 100.0f}), title, 64.0f, kWhite,
         TextAlignment::Left);
    SceneObject* button = Box(world, name + "Switch", card, {0.5f, 0.5f}, {230.0f, y}, kSwitchSize);
    auto* toggle = button->AddComponent<Switch>();
    toggle->ObjectEnable = SwitchLook(world, button, name + "On", true);
    toggle->ObjectDisable = SwitchLook(world, button, name + "Off", false);
    Clickable(button)->Tapped.Add([toggle, onClick] { (toggle->*onClick)(); }, toggle);
    return toggle;
}

// The inset that keeps the top edge clear of the notch, in interface units: the device's own when
// it reports a larger one.
std::int32_t NotchInset(const World& world) {
    const Rect safe = Device::Current().SafeArea(world.ScreenWidth(), world.ScreenHeight());
    const float pixels = static_cast<float>(world.ScreenHeight()) - safe.Max.y;
    return static_cast<std::int32_t>(
        std::ceil(std::max(kNotchInset, pixels / Canvas::InterfaceScale(world))));
}

void FitTop(SceneObject& panel, std::int32_t notchInset) {
    auto* sizer = panel.AddComponent<SafeAreaSizer>();
    sizer->TargetToFix = panel.GetComponent<RectTransform>();
    sizer->TopValueNormal = 0;
    sizer->TopValueFixed = notchInset;
}

} // namespace

SettingsWindow* BuildSettings(World& world, SceneObject& fightCanvas, SceneObject& beforeFightCanvas,
                              SceneObject& beforeFightUi, const InterfaceIcons& icons) {
    // Whole canvases, so that the top bar and the aiming timer below it move together.
    const std::int32_t notch = NotchInset(world);
    FitTop(fightCanvas, notch);
    FitTop(beforeFightCanvas, notch);

    SceneObject* root = Full(world, "SettingsWindow", nullptr);
    auto* window = root->AddComponent<SettingsWindow>();
    window->WindowCanvas = root->AddComponent<Canvas>();
    window->WindowCanvas->SortOrder = kWindowSortOrder;
    window->WindowUIGroup = root->AddComponent<CanvasGroup>();
    OpenButton(world, beforeFightUi, window, icons);

    // The dimmed backdrop takes every touch that misses the card, so none reaches the game below.
    SceneObject* dim = Full(world, "SettingsDim", root);
    Paint(dim, {0.0f, 0.0f, 0.0f, 0.55f});
    Clickable(dim);
    SceneObject* shadow = Box(world, "SettingsCardShadow", root, {0.5f, 0.5f}, {0.0f, kCardRaise - 16.0f}, kCardSize);
    Paint(shadow, kCardShadow);
    SceneObject* card = Box(world, "SettingsCard", root, {0.5f, 0.5f}, {0.0f, kCardRaise}, kCardSize);
    Paint(card, kCard);
    Text(Box(world, "SettingsTitle", card, {0.5f, 1.0f}, {0.0f, -110.0f}, {760.0f, 130.0f}), "SETTINGS",
         96.0f);

    const auto caption = [](const char* term) { return Localization::Instance().Translate(term); };
    SwitchRow<MusicSwitchButton>(world, card, "Music", caption("Music_setting"), 200.0f,
                                 &MusicSwitchButton::SwitchMusic);
    SwitchRow<SoundsSwitchButton>(world, card, "Sounds", caption("Sounds_setting"), 40.0f,
                                  &SoundsSwitchButton::SwitchSounds);
    SwitchRow<VibrationSwitchButton>(world, card, "Vibration", caption("Vibration_setting"), -120.0f,
                                     &VibrationSwitchButton::SwitchVibration);

    // The one primary button.
    SceneObject* close =
        Box(world, "SettingsCloseButton", card, {0.5f, 0.0f}, {0.0f, 130.0f}, kPrimaryButton);
    RoundedButton(world, close, "CLOSE", {kPrimaryFace, kPrimaryShadow, "", 64.0f});
    Clickable(close)->Tapped.Add([window] { window->CloseWindow(); }, window);
    return window;
}

} // namespace ringside
