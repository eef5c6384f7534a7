#include "platform/engine/ImmediateGui.h"

#include "platform/engine/Component.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace ringside {
namespace {

struct Entry {
    int Token;
    ImmediateLayer::Drawer Function;
    std::weak_ptr<const int> Owner;
    bool Owned;
    bool Gone() const { return Owned && Owner.expired(); }
};

std::vector<Entry>& Drawers() {
    static std::vector<Entry> drawers;
    return drawers;
}
int nextToken = 1;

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
    const int token = nextToken++;
    Drawers().push_back({token, std::move(drawer),
                         owner ? owner->LifetimeToken() : std::weak_ptr<const int>(), owner != nullptr});
    return token;
}

void ImmediateLayer::Remove(int token) {
    std::erase_if(Drawers(), [token](const Entry& e) { return e.Token == token; });
}

void ImmediateLayer::Draw(ImmediateGui& gui) {
    std::erase_if(Drawers(), [](const Entry& e) { return e.Gone(); });
    // A snapshot: a drawer may add or remove drawers.
    const std::vector<Entry> snapshot = Drawers();
    for (const Entry& entry : snapshot) {
        if (!entry.Gone()) {
            entry.Function(gui);
        }
    }
}

void ImmediateLayer::DrawHeadless() {
    static HeadlessGui headless;
    Draw(headless);
}

} // namespace ringside
