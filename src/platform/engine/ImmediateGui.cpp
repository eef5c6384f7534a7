#include "platform/engine/ImmediateGui.h"

#include "platform/engine/Component.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace ringside {
namespace {

// The drawers are an event: registration order, owners' lifetimes and changes made by a drawer
// during the pass follow the event's rules, and a pass copies nothing.
Event<ImmediateGui&>& Drawers() {
    static Event<ImmediateGui&> drawers;
    return drawers;
}

} // namespace

Event<> ImmediateLayer::ConsoleKey;

float HeadlessGui::LabelHeight(const std::string& text, float width) {
    const int perLine = std::max(1, static_cast<int>(width / CharWidth));
    int lines = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        const std::size_t length = (end == std::string::npos ? text.size() : end) - start;
        lines += std::max<int>(1, static_cast<int>((length + perLine - 1) / perLine));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return static_cast<float>(lines) * LineHeight;
}

int ImmediateLayer::Add(Drawer drawer, const Component* owner) {
    return Drawers().Add(std::move(drawer), owner);
}

void ImmediateLayer::Remove(int token) { Drawers().Remove(token); }

void ImmediateLayer::Draw(ImmediateGui& gui) { Drawers().Raise(gui); }

void ImmediateLayer::DrawHeadless() {
    static HeadlessGui headless;
    Draw(headless);
}

} // namespace ringside
