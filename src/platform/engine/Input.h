#pragma once

#include "platform/engine/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ringside {

class World;
class InputSurface;
class Canvas;

enum class PointerAction { Press, Move, Release };

struct PointerEvent {
    PointerAction Action = PointerAction::Press;
    Vector2 Position; // screen pixels, origin bottom-left, y up
};

// The pointer (mouse or one finger). Backends and the autoplay bot queue events; the world
// delivers them at step 3 of the next frame, in arrival order, to the input surfaces.
class Input {
public:
    Input();

    void Queue(PointerAction action, Vector2 screenPosition);

    // While an event is delivered these read that event's own state.
    Vector2 PointerPosition() const { return position_; }
    bool IsHeld() const { return held_; }
    bool WasPressedThisFrame() const { return pressedThisFrame_; }
    bool WasReleasedThisFrame() const { return releasedThisFrame_; }

    // Step 3 of a frame.
    void Deliver(World& world);

private:
    InputSurface* TopmostAt(World& world, Vector2 interfacePoint);
    // The active surfaces in hierarchy order, sorted again only after surfaces or parents changed.
    void RefreshSurfaceOrder(World& world);

    struct SurfaceKey {
        std::vector<std::uint64_t> Path; // place in a depth-first walk of the scene
        InputSurface* Surface = nullptr;
    };
    std::vector<SurfaceKey> keyed_;
    std::vector<InputSurface*> ordered_;
    std::vector<Canvas*> canvases_;
    std::uint64_t surfacesVersion_ = 0;
    std::uint64_t hierarchyVersion_ = 0;
    bool orderedValid_ = false;
    std::vector<PointerEvent> queue_;
    std::vector<PointerEvent> delivering_;
    Vector2 position_;
    bool held_ = false;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
    InputSurface* pressedSurface_ = nullptr;
    std::weak_ptr<const int> pressedAlive_; // expires with the pressed surface
};

} // namespace ringside
