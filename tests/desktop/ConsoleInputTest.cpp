#ifdef RINGSIDE_HAS_DESKTOP

#include "diagnostics/DebugHandler.h"
#include "diagnostics/DeveloperMode.h"
#include "diagnostics/LogOutput.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/engine/World.h"
#include "platform/services/Settings.h"
#include "saves/GameServices.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace ringside {
namespace {

// The pointer moves to (x, y) window points (ImGui reads SDL's own pointer state, which a pushed
// event does not change), and the button event arrives as a player's would.
void Push(Uint32 type, int x, int y) {
    SDL_WarpMouseInWindow(SDL_GL_GetCurrentWindow(), x, y);
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    SDL_PushEvent(&e);
}

// Needs a video driver that gives the window the pointer (a display, or xvfb-run); skipped otherwise.
// A press belongs to what it lands on: the console's button takes its own press, and the press that
// comes right after, in the next frame, elsewhere on the screen is the game's (the console's capture
// of the frame before used to drop it).
TEST(ConsoleInput, APressJustAfterTheConsoleButtonWasUsedReachesTheGame) {
    if (!DesktopDisplayAvailable()) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    Settings settings;
    settings.Override(DeveloperMode::SettingName, "true");
    GameServices services{&settings};
    const GameServices::Scope scope(services);
    World world;
    DesktopApp app;
    DesktopOptions options;
    options.Width = 540;
    options.Height = 960;
    if (const std::string error = app.Open(world, options); !error.empty()) {
        GTEST_SKIP() << "no window here: " << error;
    }
    DebugHandler::Initialize();
    LogOutput::Initialize();
    LogOutput* console = world.Find(LogOutput::GAME_OBJECT_NAME)->GetComponent<LogOutput>();
    int presses = 0;
    const auto frame = [&] {
        ASSERT_TRUE(app.Frame(world, [](World&) { return true; }));
        presses += world.GetInput().WasPressedThisFrame() ? 1 : 0;
    };
    frame();
    frame();
    SDL_WarpMouseInWindow(SDL_GL_GetCurrentWindow(), 270, 480);
    frame();
    if (!SDL_GetMouseFocus() && !SDL_GetKeyboardFocus()) {
        // The offscreen driver gives no window the pointer, so ImGui sees none; a display (xvfb-run) does.
        GTEST_SKIP() << "this video driver gives the window no pointer";
    }
    // The button's centre, in window points (the window's pixels per point may be 2).
    const GuiRect button = console->ButtonRect();
    const float pointsPerPixel = static_cast<float>(options.Width) / static_cast<float>(world.ScreenWidth());
    const int bx = static_cast<int>((button.X + button.Width / 2) * pointsPerPixel);
    const int by = static_cast<int>((button.Y + button.Height / 2) * pointsPerPixel);
    Push(SDL_MOUSEBUTTONDOWN, bx, by);
    frame();
    Push(SDL_MOUSEBUTTONUP, bx, by);
    frame();
    frame();
    EXPECT_TRUE(console->IsVisible()) << "the button was clicked";
    EXPECT_EQ(presses, 0) << "the console's press is not the game's";

    Push(SDL_MOUSEBUTTONDOWN, 270, 150);
    frame();
    EXPECT_EQ(presses, 1) << "the press at the top of the screen reached the game";
    Push(SDL_MOUSEBUTTONUP, 270, 150);
    frame();
    world.Clear();
}

} // namespace
} // namespace ringside

#endif
