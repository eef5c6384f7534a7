#include "diagnostics/CanvasLog.h"

#include "platform/engine/TextLabel.h"
#include "platform/engine/World.h"

namespace ringside {

LogMessageEvent CanvasLog::MessageReceived;

void CanvasLog::OnMessageReceived(const std::string& message, const std::string& stackTrace, LogType type) {
    if (MessageReceived.HasListeners()) {
        MessageReceived.Raise(message, stackTrace, type);
    }
}

void CanvasLog::OnCreate() {
    callbackToken_ = Log::SetCallback(
        [this](const std::string& message, const std::string&, LogType type) { AddLine(message, type); });
}

void CanvasLog::OnDestroy() {
    Log::ClearCallback(callbackToken_);
}

void CanvasLog::AddLine(const std::string& message, LogType type) {
    // Without the scene references there is nowhere to put a line; a message logged while a line
    // is made (a template error) would otherwise recurse.
    if (!TextLogPrefab || !TextLogParent || adding_) {
        return;
    }
    adding_ = true;
    SceneObject* line = GetWorld().Instantiate(*TextLogPrefab, TextLogParent);
    line->GetTransform().LocalScale = Vector3::One();
    if (auto* label = line->GetComponent<TextLabel>()) {
        label->Text = message;
        label->TextColor =
            type == LogType::Error ? Color{1.0f, 0.0f, 0.0f, 1.0f} : Color{1.0f, 1.0f, 1.0f, 1.0f};
    }
    adding_ = false;
}

} // namespace ringside
