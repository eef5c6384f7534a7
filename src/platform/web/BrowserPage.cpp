/*
 * Hands the page a title or a notice as UTF-8 text and reads the renderer name back through a
 * fixed buffer.
 */
#include "platform/web/BrowserPage.h"

#include <emscripten.h>

namespace ringside {
namespace {

// clang-format off
EM_JS(void, BrowserSetTitle, (const char* title), {
    document.title = UTF8ToString(title);
});
EM_JS(void, BrowserShowNotice, (const char* text), {
    Module.ringsideNotice(UTF8ToString(text));
});
EM_JS(void, BrowserRendererName, (char* out, int size), {
    var gl = document.createElement("canvas").getContext("webgl2");
    var name = "";
    if (gl) {
        var info = gl.getExtension("WEBGL_debug_renderer_info");
        name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) || "");
        var lose = gl.getExtension("WEBGL_lose_context");
        // Browsers limit live WebGL contexts, so the probe gives its own up at once.
        if (lose) lose.loseContext();
    }
    stringToUTF8(name, out, size);
});
// clang-format on

} // namespace

std::string BrowserPage::RendererName() {
    // A longer name is cut to 255 bytes plus the terminator; without WebGL 2 the result is empty.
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

} // namespace ringside
