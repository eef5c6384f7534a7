#pragma once

#include "diagnostics/LogMessageEvent.h"
#include "platform/engine/Component.h"

namespace ringside {

// A simple overlay: every message of the log becomes a text line on the canvas. It takes the engine's
// log callback at creation (from whoever had it) and serves messages logged on the main thread.
class CanvasLog : public Component {
public:
    SceneObject* TextLogPrefab = nullptr; // template holding one text label
    SceneObject* TextLogParent = nullptr; // container of the lines
    static LogMessageEvent MessageReceived;

    static void OnMessageReceived(const std::string& message, const std::string& stackTrace, LogType type);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void AddLine(const std::string& message, LogType type);
    int callbackToken_ = 0;
    bool adding_ = false;
};

} // namespace ringside
