#pragma once

#include "diagnostics/LogMessageEvent.h"
#include "platform/engine/Component.h"

namespace ringside {

// Takes the engine's single log callback and re-broadcasts every message, so several listeners can
// follow the log. Messages are passed on on the thread that logged them.
class DebugHandler : public Component {
public:
    static constexpr const char* GAME_OBJECT_NAME = "DebugHandler";
    static LogMessageEvent MessageReceived;

    // Creates the one kept relay object unless it exists.
    static void Initialize();
    static void OnMessageReceived(const std::string& message, const std::string& stackTrace, LogType type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int callbackToken_ = 0;
};

} // namespace ringside
