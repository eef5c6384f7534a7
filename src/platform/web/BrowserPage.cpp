/*
 * Carries calls from the game to the page's script and events from the page back to the game.
 * Outgoing calls go through small JavaScript functions; incoming ones enter by the two exported C
 * functions, which hand them to the listeners that Listen stored.
 */
#include "platform/web/BrowserPage.h"

#include <emscripten.h>
#include <utility>

namespace ringside {
namespace {

// clang-format off
EM_JS(void, BrowserSetTitle, (const char* title), {
    document.title = UTF8ToString(title);
});
EM_JS(void, BrowserShowNotice, (const char* text), {
    Module.ringsideNotice(UTF8ToString(text), true);
});
EM_JS(void, BrowserShown, (), {
    if (Module.ringsideShown) Module.ringsideShown();
});
// Raises the listening flag and reports the present state in one call, so a page that was already
// away when the game began to listen is not missed.
EM_JS(int, BrowserListen, (), {
    Module.ringsideListening = true;
    return Module.ringsideIsAway && Module.ringsideIsAway() ? 1 : 0;
});
// The name is kept on Module, so a probe context is made only while it is undefined. If no context
// can be had, nothing is stored, the result is empty and the next call tries again.
EM_JS(void, BrowserRendererName, (char* out, int size), {
    var name = Module.ringsideRenderer;
    var gl = name === undefined ? document.createElement("canvas").getContext("webgl2") : null;
    if (gl) {
        var info = gl.getExtension("WEBGL_debug_renderer_info");
        name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) || "");
        var lose = gl.getExtension("WEBGL_lose_context");
        // Browsers limit the number of live WebGL contexts, so the probe's is given up at once
        // rather than left to garbage collection.
        if (lose) lose.loseContext();
        Module.ringsideRenderer = name;
    }
    stringToUTF8(name || "", out, size);
});
// clang-format on

std::function<void(bool)> awayListener;
std::function<void(bool)> contextListener;

} // namespace

std::string BrowserPage::RendererName() {
    char name[256] = {};
    BrowserRendererName(name, sizeof name);
    return name;
}

void BrowserPage::ShowNotice(const std::string& text) {
    BrowserShowNotice(text.c_str());
}

void BrowserPage::SetTitle(const std::string& title) {
    BrowserSetTitle(title.c_str());
}

void BrowserPage::Shown() {
    BrowserShown();
}

bool BrowserPage::Listen(std::function<void(bool)> away, std::function<void(bool)> context) {
    // Both listeners are in place before the page is told that the game listens.
    awayListener = std::move(away);
    contextListener = std::move(context);
    return BrowserListen() != 0;
}

void BrowserPage::Away(bool away) {
    // Events that come before Listen are dropped; calling an empty std::function would throw.
    if (awayListener) {
        awayListener(away);
    }
}

void BrowserPage::Context(bool restored) {
    if (contextListener) {
        contextListener(restored);
    }
}

} // namespace ringside

// Exported under its plain C name, so that the page's script can call it.
extern "C" EMSCRIPTEN_KEEPALIVE void ringside_page_away(int away) {
    ringside::BrowserPage::Away(away != 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void ringside_page_context(int restored) {
    ringside::BrowserPage::Context(restored != 0);
}
