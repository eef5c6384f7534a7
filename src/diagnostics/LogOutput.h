#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ImmediateGui.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace ringside {

// One received message.
struct LogItem {
    std::tm Time{};       // local date and time of receipt
    int Milliseconds = 0; // of Time
    LogType Type = LogType::Log;
    std::string Message;
    std::string StackTrace;

    // "HH:mm:ss.fff [TYPE] message", with the stack trace on a new line under errors and exceptions;
    // outer white space trimmed.
    std::string ToString() const;
};

// One laid-out line of the console.
struct ListItem {
    std::string Content;
    GuiRect Position; // within the content area
    ringside::Color Color;
};

// The on-screen log console: a button at the bottom of the screen shows or hides a scrollable panel
// over the lower half, listing every message of the log except warnings, coloured by type. Messages
// arrive from any thread into a locked queue; layout and drawing happen in the immediate-mode pass.
class LogOutput : public Component {
public:
    static constexpr const char* GAME_OBJECT_NAME = "LogGameObject";
    // The console keeps the last lines only: a game that runs for days logs without end.
    static constexpr std::size_t MaxLines = 1000;

    std::atomic<bool> skip{false}; // when set, incoming messages are ignored (read on logging threads)
    // Button and panel drawn (developer mode, read at creation); off, the console still takes every
    // message but shows nothing and its key does nothing.
    bool DeveloperTools = false;

    // Finds or creates the kept "LogGameObject" and makes sure it has a console.
    static void Initialize();

    // The log callback; any thread.
    void HandleLog(const std::string& message, const std::string& stackTrace, LogType type);

    static void Log(const std::string& msg);
    static void LogWarning(const std::string& msg);
    static void LogError(const std::string& msg);

    // The console's own pass: drains the queue, then draws the button and, when visible, the panel.
    void DrawGui(ImmediateGui& gui);

    bool IsVisible() const { return _isVisible; }
    void SetVisible(bool visible) { _isVisible = visible; }
    const std::deque<ListItem>& Lines() const { return _list; }
    Vector2 ScrollPosition() const { return _scrollPosition; }
    const GuiRect& PanelRect() const { return _rect; }
    const GuiRect& ContentRect() const { return _viewRect; }
    const GuiRect& ButtonRect() const { return _buttonRect; }
    const GuiRect& ShowHideRect() const { return _showHideRect; }
    std::size_t QueuedCount();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void Enqueue(const std::string& message, const std::string& stackTrace, LogType type,
                 std::chrono::system_clock::time_point time);
    void AddToList(ImmediateGui& gui, const LogItem& item);
    bool IsLineVisible(std::size_t index) const;

    bool _isVisible = false;
    std::mutex _toAddLock;
    std::deque<LogItem> _toAdd;
    Vector2 _scrollPosition;
    Vector2 _lastMousePos;
    bool _isMousePressed = false;
    std::deque<ListItem> _list; // the last MaxLines laid-out lines, the oldest at the top
    GuiRect _buttonRect;
    GuiRect _rect;
    GuiRect _viewRect;
    GuiRect _showHideRect;
    int subscription_ = 0;
    int drawer_ = 0;
};

} // namespace ringside
