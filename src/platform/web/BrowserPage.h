#pragma once

#include <functional>
#include <string>

namespace ringside {

// The page around the game: its title tells a waiting test (or a player's tab bar) where the run is;
// its events tell the game when the player cannot see it and when the WebGL context comes and goes.
class BrowserPage {
public:
    static void SetTitle(const std::string& title);
    // Covers the page with a text: why the game stopped.
    static void ShowNotice(const std::string& text);
    // The first frame is drawn: the loading screen goes.
    static void Shown();
    // The renderer behind the page's WebGL (WebGL itself reports only "WebKit WebGL"), from the
    // loader's probe context, else from one of its own.
    static std::string RendererName();

    // `away` runs with true when the page is hidden, frozen, closing or held sideways, and with false
    // when the player sees it again; `context` with false when the WebGL context is lost and with true
    // once it is back. Each runs inside the page's event, between frames. Returns whether the page is
    // away now.
    static bool Listen(std::function<void(bool away)> away, std::function<void(bool restored)> context);
    static void Away(bool away);
    static void Context(bool restored);
};

} // namespace ringside
