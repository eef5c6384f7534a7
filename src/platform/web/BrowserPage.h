#pragma once

#include <string>

namespace ringside {

// The page around the game: its title tells a waiting test (or a player's tab bar) where the run is.
class BrowserPage {
public:
    static void SetTitle(const std::string& title);
    // Covers the page with a text: why the game stopped.
    static void ShowNotice(const std::string& text);
    // The renderer behind the page's WebGL (WebGL itself reports only "WebKit WebGL"), from a probe
    // context of its own.
    static std::string RendererName();
};

} // namespace ringside
