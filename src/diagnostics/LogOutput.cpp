/*
 * Carries log messages from the threads that log them to a panel drawn on the screen. HandleLog
 * and the backlog replay both end in Enqueue, which stamps a message and puts it in _toAdd under
 * _toAddLock. DrawGui empties that queue through AddToList into _list, where each line gets its
 * text, colour and place, and then draws the lines in view. OnCreate has to set the rectangles
 * first, because the layout wraps to their width. The scroll position is shared by layout, drawing
 * and the pointer drag in OnFrame.
 */
#include "diagnostics/LogOutput.h"

#include "diagnostics/DebugHandler.h"
#include "diagnostics/DeveloperMode.h"
#include "platform/engine/World.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace ringside {
namespace {

const char* UpperTypeName(LogType type) {
    switch (type) {
    case LogType::Error:
        return "ERROR";
    case LogType::Assert:
        return "ASSERT";
    case LogType::Warning:
        return "WARNING";
    case LogType::Log:
        return "LOG";
    case LogType::Exception:
        return "EXCEPTION";
    }
    // Reached only by a value outside the enumerators.
    return "LOG";
}

constexpr const char* kSpace = " \t\r\n\v\f";

// Trimmed where it lies: no second string.
void TrimInPlace(std::string& text) {
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    // The tail goes first, so the index in first stays valid: " ab " has first = 1, becomes " ab"
    // and then "ab".
    text.erase(text.find_last_not_of(kSpace) + 1);
    text.erase(0, first);
}

bool IsBlank(const std::string& text) {
    return text.find_first_not_of(kSpace) == std::string::npos;
}

constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
constexpr Color kYellow{1.0f, 0.92f, 0.016f, 1.0f};
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Takes the number and not the enum, so that AddToList can recolour a line without changing its
// item. Warnings never get that far, which leaves yellow to the empty-message line.
Color ColorOf(int type) {
    switch (type) {
    case 1:
    case 3:
        return kGrey;
    case 2:
        return kYellow;
    case 0:
    case 4:
        return kRed;
    default:
        return kWhite;
    }
}

// Closed intervals: one interval's start lies within the other.
bool Overlaps(float aStart, float aLength, float bStart, float bLength) {
    // Touching ends count as overlap: 0 to 10 and 10 to 20 meet, since 10 <= 0 + 10.
    return (aStart >= bStart && aStart <= bStart + bLength) ||
           (bStart >= aStart && bStart <= aStart + aLength);
}

} // namespace

std::string LogItem::ToString() const {
    char time[32];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d.%03d", Time.tm_hour, Time.tm_min, Time.tm_sec,
                  Milliseconds);
    const std::string_view type = UpperTypeName(Type);
    const bool withTrace = !StackTrace.empty() && (Type == LogType::Error || Type == LogType::Exception);
    // Built in one piece: a log line costs one string here.
    std::string text;
    // The 4 covers " [" and "] ", the 2 the line break before the trace.
    text.reserve(std::strlen(time) + type.size() + Message.size() + 4 +
                 (withTrace ? StackTrace.size() + 2 : 0));
    text.append(time).append(" [").append(type).append("] ").append(Message);
    if (withTrace) {
        text.append("\r\n").append(StackTrace);
    }
    TrimInPlace(text);
    return text;
}

// Repeated calls find the object by name, so no second console is added.
void LogOutput::Initialize() {
    World& world = World::Current();
    SceneObject* object = world.Find(GAME_OBJECT_NAME);
    if (!object) {
        object = world.CreateObject(GAME_OBJECT_NAME);
        object->AddComponent<LogOutput>();
        world.KeepAcrossLoads(object);
    } else if (!object->GetComponent<LogOutput>()) {
        object->AddComponent<LogOutput>();
    }
}

void LogOutput::OnCreate() {
    DeveloperTools = DeveloperMode::IsOn();
    const int w = GetWorld().ScreenWidth();
    const int h = GetWorld().ScreenHeight();
    const auto f = [](int v) { return static_cast<float>(v); };
    // On a 1080 x 1920 screen the panel is x 20, y 960, width 1032, height 920. The content below
    // is 1016 wide, 16 less than the panel, and its height starts at 0 and grows with each line.
    _rect = {f(w - (w - 40)) * 0.5f, f(h / 2), f((w - 40) - 8), f(h / 2 - 40)};
    _viewRect = {0.0f, 0.0f, f(w - 64), 0.0f};
    _showHideRect = {8.0f, f(h - h / 16), f(w - 40), f(h / 16)};
    _buttonRect = {f(w - 120) * 0.5f, f(h - 58), 120.0f, 50.0f};
    drawer_ = ImmediateLayer::Add(
        [this](ImmediateGui& gui) {
            // While the console is inactive the queue is not drained either; the limit in Enqueue
            // bounds it meanwhile.
            if (IsActive()) {
                DrawGui(gui);
            }
        },
        this);
    ImmediateLayer::ConsoleKey.Add(
        [this] {
            if (DeveloperTools) {
                _isVisible = !_isVisible;
            }
        },
        this);
}

void LogOutput::OnEnable() {
    // What was logged before any receiver existed (the stores' start-up reports) comes first.
    for (const LogLine& line : ringside::Log::Backlog()) {
        // Replayed lines keep the time they were logged at, not the time of the replay.
        Enqueue(line.Message, std::string(), line.Type, line.WallTime);
    }
    subscription_ =
        DebugHandler::MessageReceived.Add([this](const std::string& message, const std::string& stackTrace,
                                                 LogType type) { HandleLog(message, stackTrace, type); },
                                          this);
}

void LogOutput::OnDisable() {
    // Waits for a listener running on another thread, so HandleLog is not entered from the relay
    // afterwards.
    DebugHandler::MessageReceived.Remove(subscription_);
    subscription_ = 0;
}

void LogOutput::HandleLog(const std::string& message, const std::string& stackTrace, LogType type) {
    Enqueue(message, stackTrace, type, std::chrono::system_clock::now());
}

void LogOutput::Enqueue(const std::string& message, const std::string& stackTrace, LogType type,
                        std::chrono::system_clock::time_point now) {
    if (skip) {
        return;
    }
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    LogItem item;
    // Writes into the item itself; localtime's shared buffer would not do with several threads
    // logging.
    localtime_r(&seconds, &item.Time);
    item.Milliseconds = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    item.Type = type;
    item.Message = message;
    item.StackTrace = stackTrace;
    // Locked only once the item is built, so the string copies do not hold up other threads.
    std::lock_guard lock(_toAddLock);
    // Only the last MaxLines can be shown, so a queue that nobody drains keeps no more.
    if (_toAdd.size() >= MaxLines) {
        _toAdd.pop_front();
    }
    _toAdd.push_back(std::move(item));
}

void LogOutput::Log(const std::string& msg) {
    // Goes to the engine's log and not to _toAdd, so the line reaches this console through the
    // relay like any other message.
    ringside::Log::Write(LogType::Log, msg);
}
void LogOutput::LogWarning(const std::string& msg) {
    ringside::Log::Write(LogType::Warning, msg);
}
void LogOutput::LogError(const std::string& msg) {
    ringside::Log::Write(LogType::Error, msg);
}

std::size_t LogOutput::QueuedCount() {
    std::lock_guard lock(_toAddLock);
    return _toAdd.size();
}

void LogOutput::AddToList(ImmediateGui& gui, const LogItem& item) {
    if (item.Type == LogType::Warning) {
        return;
    }
    // The formatted text always carries the time and type, so emptiness is judged on the message.
    std::string text = item.ToString();
    int type = static_cast<int>(item.Type);
    if (IsBlank(item.Message) && item.StackTrace.empty()) {
        text = "Empty log message!";
        type = 2;
    }
    const float y = _list.empty() ? 0.0f : _list.back().Position.Y + _list.back().Position.Height;
    const float w = _viewRect.Width;
    const float h = gui.LabelHeight(text, w);
    // Measured before the content grows. With a panel of 920 and content of 1000, a scroll of 80
    // is the bottom; a new line of 20 then moves it to 100, while a reader at 50 stays there.
    const bool atBottom = _scrollPosition.y >= _viewRect.Height - _rect.Height;
    _list.push_back({std::move(text), {0.0f, y, w, h}, ColorOf(type)});
    _viewRect.Height += h;
    if (_list.size() > MaxLines) {
        // The oldest line leaves the top: the rest move up by its height, and so does the view, so
        // that a panel scrolled up keeps showing the same lines.
        const float gone = _list.front().Position.Height;
        _list.pop_front();
        for (ListItem& line : _list) {
            line.Position.Y -= gone;
        }
        _viewRect.Height -= gone;
        _scrollPosition.y = std::max(0.0f, _scrollPosition.y - gone);
    }
    if (atBottom) {
        _scrollPosition = {0.0f, _viewRect.Height - _rect.Height};
    }
}

bool LogOutput::IsLineVisible(std::size_t index) const {
    const GuiRect& p = _list[index].Position;
    const float x = p.X + _rect.X - _scrollPosition.x;
    // From content to screen coordinates: with the panel at 960 and a scroll of 100, a line at 80
    // lands on 940. If it is 20 high it ends at 960, touches the panel and counts as visible.
    const float y = p.Y + _rect.Y - _scrollPosition.y;
    return Overlaps(x, p.Width, _rect.X, _rect.Width) && Overlaps(y, p.Height, _rect.Y, _rect.Height);
}

void LogOutput::DrawGui(ImmediateGui& gui) {
    {
        // Layout measures text only; it never logs, so holding the lock here cannot deadlock.
        std::lock_guard lock(_toAddLock);
        for (const LogItem& item : _toAdd) {
            AddToList(gui, item);
        }
        _toAdd.clear();
    }
    // Comes after the drain, so messages are still laid out when nothing is drawn.
    if (!DeveloperTools) {
        return;
    }
    if (gui.Button(_buttonRect, _isVisible ? "hide console" : "show console")) {
        _isVisible = !_isVisible;
    }
    if (!_isVisible) {
        return;
    }
    gui.Box({_rect.X - 2.0f, _rect.Y - 2.0f, _rect.Width + 4.0f, _rect.Height + 4.0f});
    // The returned position is stored before the search, because IsLineVisible reads it.
    _scrollPosition = gui.BeginScrollView(_rect, _scrollPosition, _viewRect);
    // Binary search for one visible line, then widen the range by one invisible line at each end.
    long found = -1;
    long lo = 0;
    // Signed, so an empty list gives -1 and the loop is skipped.
    long hi = static_cast<long>(_list.size()) - 1;
    while (lo <= hi) {
        const long mid = lo + (hi - lo) / 2;
        if (IsLineVisible(static_cast<std::size_t>(mid))) {
            found = mid;
            break;
        }
        // Lines lie in order of Y, so an invisible line starting above the panel means the visible
        // ones come later.
        if (_list[static_cast<std::size_t>(mid)].Position.Y + _rect.Y - _scrollPosition.y < _rect.Y) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    if (found >= 0) {
        std::size_t first = static_cast<std::size_t>(found);
        while (first > 0 && IsLineVisible(first - 1)) {
            --first;
        }
        if (first > 0) {
            --first;
        }
        std::size_t last = static_cast<std::size_t>(found);
        while (last + 1 < _list.size() && IsLineVisible(last + 1)) {
            ++last;
        }
        if (last + 1 < _list.size()) {
            ++last;
        }
        for (std::size_t i = first; i <= last; ++i) {
            const ListItem& line = _list[i];
            const Color background{line.Color.r, line.Color.g, line.Color.b, 0.25f};
            // Lightens the text against its own background: grey 0.5 becomes 1.0, red (1, 0, 0)
            // becomes (1.5, 0.5, 0.5).
            const Color text{line.Color.r + 0.5f, line.Color.g + 0.5f, line.Color.b + 0.5f, 1.0f};
            gui.Label(line.Position, line.Content, background, text);
        }
    }
    // Closes the view even when no line was found.
    gui.EndScrollView();
}

void LogOutput::OnFrame() {
    if (!_isVisible || !DeveloperTools) {
        return;
    }
    Input& input = GetWorld().GetInput();
    const Vector2 screen = input.PointerPosition();
    // The pointer's y counts from the bottom, the panel's from the top: 200 on a height of 1920
    // becomes 1720.
    const Vector2 pos{screen.x, static_cast<float>(GetWorld().ScreenHeight()) - screen.y};
    if (input.WasPressedThisFrame()) {
        // A press in the rightmost 24 units starts no drag.
        const bool inside = pos.x >= _rect.X && pos.x <= _rect.X + _rect.Width - 24.0f && pos.y >= _rect.Y &&
                            pos.y <= _rect.Y + _rect.Height;
        if (inside) {
            _isMousePressed = true;
            _lastMousePos = pos;
        }
    }
    if (input.WasReleasedThisFrame()) {
        _isMousePressed = false;
    }
    // Once begun, a drag goes on outside the panel until release. Moving down by 30 lowers the
    // scroll by 30, so the content follows the pointer.
    if (_isMousePressed && !(pos == _lastMousePos)) {
        _scrollPosition.y -= pos.y - _lastMousePos.y;
        _lastMousePos = pos;
    }
}

} // namespace ringside
