/*
 * Relays the engine's log callback to a static event while the component is enabled.
 */
#include "diagnostics/DebugHandler.h"

#include "platform/engine/World.h"

namespace ringside {

// Being static, the event accepts listeners before the relay object exists, and they outlast it.
LogMessageEvent DebugHandler::MessageReceived;

void DebugHandler::Initialize() {
    World& world = World::Current();
    // The lookup by name makes repeated calls harmless.
    if (world.Find(GAME_OBJECT_NAME)) {
        return;
    }
    SceneObject* object = world.CreateObject(GAME_OBJECT_NAME);
    world.KeepAcrossLoads(object);
    object->AddComponent<DebugHandler>();
}

void DebugHandler::OnMessageReceived(const std::string& message, const std::string& stackTrace,
                                     LogType type) {
    if (MessageReceived.HasListeners()) {
        MessageReceived.Raise(message, stackTrace, type);
    }
}

void DebugHandler::OnEnable() {
    callbackToken_ = Log::SetCallback(&DebugHandler::OnMessageReceived);
}

void DebugHandler::OnDisable() {
    Log::ClearCallback(callbackToken_);
    callbackToken_ = 0;
}

} // namespace ringside
