#include "platform/engine/Input.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/FrameTap.h"
#include "platform/engine/InputSurface.h"
#include "platform/engine/World.h"

#include <algorithm>
#include <memory>

namespace ringside {
namespace {

// The object's place in a depth-first walk of the whole scene: its root's creation index, then one
// plus its position among its siblings at each level down (0 is left for the object's own
// components, which come before its children).
void HierarchyPath(const SceneObject& object, std::vector<std::uint64_t>& path) {
    path.clear();
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        if (const SceneObject* parent = o->Parent()) {
            const auto& siblings = parent->Children();
            path.push_back(1 + static_cast<std::uint64_t>(std::find(siblings.begin(), siblings.end(), o) - siblings.begin()));
        } else {
            path.push_back(o->CreationIndex());
        }
    }
    std::reverse(path.begin(), path.end());
}

// A frame's pointer events: a press and a release, a few moves. Both lists trade places each frame.
constexpr std::size_t kEventRoom = 16;
// Levels of a surface's place in the scene, with room to spare (interface trees run about ten deep).
constexpr std::size_t kPathRoom = 24;

} // namespace

Input::Input() {
    queue_.reserve(kEventRoom);
    delivering_.reserve(kEventRoom);
}

void Input::RefreshSurfaceOrder(World& world) {
    const std::uint64_t surfaces = world.ActiveList(ComponentKind::InputSurface).Version();
    const std::uint64_t hierarchy = world.HierarchyVersion();
    if (orderedValid_ && surfaces == surfacesVersion_ && hierarchy == hierarchyVersion_) {
        return;
    }
    orderedValid_ = true;
    surfacesVersion_ = surfaces;
    hierarchyVersion_ = hierarchy;
    // The keys and their paths are kept from one sort to the next, never shrunk (only the first
    // `count` are in use): once warm, a sort allocates nothing.
    const auto active = world.ActiveComponents<InputSurface>();
    const std::size_t count = active.size();
    if (keyed_.size() < count) {
        keyed_.resize(std::max(count, 2 * keyed_.size()));
    }
    std::size_t i = 0;
    for (InputSurface* s : active) {
        SurfaceKey& k = keyed_[i++];
        k.Surface = s;
        if (k.Path.capacity() < kPathRoom) {
            k.Path.reserve(kPathRoom);
        }
        HierarchyPath(s->Object(), k.Path);
        k.Path.push_back(0); // before the object's children
        k.Path.push_back(s->CreationIndex()); // several surfaces on one object: creation order
    }
    const auto used = keyed_.begin() + static_cast<std::ptrdiff_t>(count);
    std::sort(keyed_.begin(), used, [](const SurfaceKey& a, const SurfaceKey& b) { return a.Path < b.Path; });
    ordered_.clear();
    for (auto k = keyed_.begin(); k != used; ++k) {
        ordered_.push_back(k->Surface);
    }
}

// The surface drawn last under the point: canvases by sort order, then creation order; inside a
// canvas, hierarchy order.
InputSurface* Input::TopmostAt(World& world, Vector2 interfacePoint) {
    RefreshSurfaceOrder(world);
    canvases_.clear();
    for (Canvas* canvas : world.ActiveComponents<Canvas>()) {
        canvases_.push_back(canvas);
    }
    // Equal sort orders keep creation order (std::sort on both keys: a stable sort would allocate).
    std::sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
        return a->SortOrder != b->SortOrder ? a->SortOrder < b->SortOrder : a->CreationIndex() < b->CreationIndex();
    });
    InputSurface* top = nullptr;
    std::size_t topCanvas = 0;
    for (InputSurface* s : ordered_) {
        if (!s->CanReceive() || !s->Contains(interfacePoint)) {
            continue;
        }
        const auto at = std::find(canvases_.begin(), canvases_.end(), Canvas::Of(s->Object()));
        if (at == canvases_.end()) {
            continue;
        }
        const auto rank = static_cast<std::size_t>(at - canvases_.begin());
        if (!top || rank >= topCanvas) {
            top = s;
            topCanvas = rank;
        }
    }
    return top;
}

void Input::Queue(PointerAction action, Vector2 screenPosition) {
    queue_.push_back({action, screenPosition});
}

void Input::Deliver(World& world) {
    pressedThisFrame_ = false;
    releasedThisFrame_ = false;
    if (FrameTap* tap = world.Tap()) {
        tap->OnPointerEvents(world, queue_);
    }
    delivering_.swap(queue_);
    queue_.clear();
    std::weak_ptr<const int>& pressedAlive = pressedAlive_;
    for (const PointerEvent& event : delivering_) {
        position_ = event.Position;
        const Vector2 point = Canvas::ScreenToInterface(world, event.Position);
        switch (event.Action) {
        case PointerAction::Move:
            break;
        case PointerAction::Press: {
            held_ = true;
            pressedThisFrame_ = true;
            pressedSurface_ = TopmostAt(world, point);
            pressedAlive.reset();
            if (pressedSurface_) {
                pressedAlive = pressedSurface_->LifetimeToken();
                InputSurface* surface = pressedSurface_;
                surface->Pressed.Raise();
                if (!surface->IsButton && !pressedAlive.expired()) {
                    surface->Tapped.Raise();
                }
            }
            break;
        }
        case PointerAction::Release: {
            held_ = false;
            releasedThisFrame_ = true;
            InputSurface* surface = pressedAlive.expired() ? nullptr : pressedSurface_;
            pressedSurface_ = nullptr;
            // A release goes to the surface that took the press, unless it can no longer be seen.
            if (surface && surface->IsActive()) {
                surface->Released.Raise();
                if (surface->IsButton && !pressedAlive.expired() && surface->CanReceive() &&
                    TopmostAt(world, point) == surface) {
                    surface->Tapped.Raise();
                }
            }
            break;
        }
        }
    }
    if (pressedAlive.expired()) {
        pressedSurface_ = nullptr;
    }
    delivering_.clear();
}

} // namespace ringside
