#include "platform/engine/Input.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/FrameTap.h"
#include "platform/engine/InputSurface.h"
#include "platform/engine/World.h"

#include <algorithm>
#include <memory>

namespace ringside {
namespace {

void CollectSurfaces(SceneObject& object, std::vector<InputSurface*>& out) {
    if (!object.IsVisibleInScene()) {
        return;
    }
    for (const auto& c : object.Components()) {
        if (auto* surface = dynamic_cast<InputSurface*>(c.get())) {
            out.push_back(surface);
        }
    }
    for (SceneObject* child : object.Children()) {
        CollectSurfaces(*child, out);
    }
}

// The surface drawn last under the point: canvases by sort order, then creation order; inside a
// canvas, hierarchy order.
InputSurface* TopmostAt(World& world, Vector2 interfacePoint) {
    std::vector<Canvas*> canvases = world.FindComponents<Canvas>();
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortOrder < b->SortOrder; });
    InputSurface* top = nullptr;
    std::vector<InputSurface*> surfaces;
    for (Canvas* canvas : canvases) {
        if (!canvas->IsActive()) {
            continue;
        }
        surfaces.clear();
        CollectSurfaces(canvas->Object(), surfaces);
        for (InputSurface* s : surfaces) {
            if (Canvas::Of(s->Object()) == canvas && s->CanReceive() && s->Contains(interfacePoint)) {
                top = s;
            }
        }
    }
    return top;
}

} // namespace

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
