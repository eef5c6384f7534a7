/*
 * Checks how log messages reach an on-screen console and how that console formats, colours,
 * scrolls and trims them. A message goes from Log through the DebugHandler relay to
 * LogOutput::HandleLog, which queues it; the next world tick or interface pass moves the queue
 * into the list of lines. The fixture builds this chain for each test, while tests that call
 * HandleLog themselves enter it halfway. RecordingGui replaces the real interface: a test stages a
 * click or a scroll, calls Draw and reads back what was drawn. Expected positions depend on its
 * fixed line height and on the screen size chosen in SetUp.
 */
#include "diagnostics/CanvasLog.h"
#include "diagnostics/DebugHandler.h"
#include "diagnostics/DeveloperMode.h"
#include "diagnostics/LogOutput.h"
#include "platform/engine/ImmediateGui.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/World.h"
#include "platform/services/Settings.h"
#include "saves/GameServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ringside {
namespace {

// Records what the console draws; 20 px per text line; can click the button or scroll the view once.
class RecordingGui : public ImmediateGui {
public:
    struct Drawn {
        std::string Text;
        GuiRect Rect;
        Color Background;
        Color TextColor;
    };
    std::vector<std::string> Buttons;
    std::vector<GuiRect> Boxes;
    int ScrollViews = 0;
    std::vector<Drawn> Labels;
    // This and UserScroll are staged input rather than records: each is consumed by the first call
    // that reads it.
    bool ClickButton = false;
    std::optional<Vector2> UserScroll;

    // Only '\n' is counted, so "\r\n" is one break: "an error\r\nat A" has one, which gives 1 + 1
    // lines and 40 px. The width is ignored, so long text never wraps and the expected heights
    // stay simple multiples of 20.
    float LabelHeight(const std::string& text, float) override {
        return 20.0f * static_cast<float>(1 + std::count(text.begin(), text.end(), '\n'));
    }
    bool Button(const GuiRect&, const std::string& caption) override {
        Buttons.push_back(caption);
        // The exchange resets the flag as it reports the click; left set, it would toggle the
        // panel again on the next pass.
        return std::exchange(ClickButton, false);
    }
    void Box(const GuiRect& rect) override { Boxes.push_back(rect); }
    Vector2 BeginScrollView(const GuiRect&, Vector2 scroll, const GuiRect&) override {
        ++ScrollViews;
        // With nothing staged, the console gets its own position back, like a view that nobody
        // touched. A staged position is returned once, so later passes show whether the console
        // kept it. It is not clamped to the content, which lets a test scroll past the end.
        return UserScroll ? *std::exchange(UserScroll, std::nullopt) : scroll;
    }
    void Label(const GuiRect& rect, const std::string& text, Color background, Color textColor) override {
        Labels.push_back({text, rect, background, textColor});
    }
    void EndScrollView() override {}
};

// The console as a developer sees it (developer mode on).
class LogConsole : public ::testing::Test {
protected:
    // The order matters: the developer mode setting and the services are in place before the
    // console is created, and the screen has its size before the layout is worked out from it.
    void SetUp() override {
        settings_.Override(DeveloperMode::SettingName, "true");
        servicesScope_.emplace(services_);
        Log::Reset();
        world_.SetScreenSize(200, 400); // panel: (20, 200, 152, 160); content width 136
        DebugHandler::Initialize();
        LogOutput::Initialize();
        // A plain pointer into the world: it is valid only while the console object lives, so a
        // test that clears the world must look it up again.
        console_ = world_.Find(LogOutput::GAME_OBJECT_NAME)->GetComponent<LogOutput>();
        world_.Tick(1.0 / 60.0);
    }
    // The log is static state shared between tests, so it is reset here as well as in SetUp. The
    // world is cleared first, while the settings and services its components may use still exist.
    void TearDown() override {
        world_.Clear();
        Log::Reset();
    }
    // One pass of the immediate-mode interface with the recording surface.
    RecordingGui& Draw() {
        // Only the records are cleared. ClickButton and UserScroll must survive to this pass,
        // since tests set them just before calling Draw.
        gui_.Buttons.clear();
        gui_.Boxes.clear();
        gui_.Labels.clear();
        gui_.ScrollViews = 0;
        ImmediateLayer::Draw(gui_);
        return gui_;
    }
    // Bypasses Log and the relay by calling the console directly. The closing Draw moves the
    // queued lines into the list, so callers can check positions at once; it also overwrites what
    // the recording surface held.
    void AddLines(int count) {
        for (int i = 0; i < count; ++i) {
            console_->HandleLog("line " + std::to_string(i), "", LogType::Log);
        }
        Draw();
    }

    Settings settings_;
    // Holds a pointer to settings_, so it must be declared after it. Members are destroyed in
    // reverse order: the world goes first, then the scope, the services and the settings.
    GameServices services_{&settings_};
    std::optional<GameServices::Scope> servicesScope_;
    World world_;
    LogOutput* console_ = nullptr;
    RecordingGui gui_;
};

TEST_F(LogConsole, LayoutOnCreationFollowsTheScreen) {
    const GuiRect r = console_->PanelRect();
    EXPECT_EQ((std::vector<float>{r.X, r.Y, r.Width, r.Height}), (std::vector<float>{20, 200, 152, 160}));
    // The width is the panel's 152 less 16, and the height is 0 because no line has arrived yet.
    const GuiRect v = console_->ContentRect();
    EXPECT_EQ((std::vector<float>{v.X, v.Y, v.Width, v.Height}), (std::vector<float>{0, 0, 136, 0}));
    const GuiRect s = console_->ShowHideRect();
    EXPECT_EQ((std::vector<float>{s.X, s.Y, s.Width, s.Height}), (std::vector<float>{8, 375, 160, 25}));
    const GuiRect b = console_->ButtonRect();
    EXPECT_EQ((std::vector<float>{b.X, b.Y, b.Width, b.Height}), (std::vector<float>{40, 342, 120, 50}));
}

TEST_F(LogConsole, LinesFromOtherThreadsArriveInOrderAfterTheNextFrame) {
    // The app's --log printer is a sink: the console must not silence it. Sinks run on the writing
    // threads, so the count is atomic.
    std::atomic<int> printed = 0;
    const int sink = Log::AddSink([&printed](const LogLine&) { printed.fetch_add(1); });
    constexpr int kThreads = 4, kEach = 100;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kEach; ++i) {
                Log::Info("t" + std::to_string(t) + " " + std::to_string(i));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_TRUE(console_->Lines().empty()); // queued until the main thread's pass
    EXPECT_EQ(console_->QueuedCount(), static_cast<std::size_t>(kThreads * kEach));
    world_.Tick(1.0 / 60.0); // the headless pass drains the queue
    EXPECT_EQ(console_->QueuedCount(), 0u);
    ASSERT_EQ(console_->Lines().size(), static_cast<std::size_t>(kThreads * kEach));
    // The next expected index for each thread, starting at 0. Lines of different threads may
    // interleave freely; only the order within one thread is checked.
    std::map<int, int> next;
    for (const ListItem& line : console_->Lines()) {
        const std::size_t at = line.Content.find("[LOG] t");
        ASSERT_NE(at, std::string::npos) << line.Content;
        // The marker "[LOG] t" is 7 characters long, so at + 7 is the thread number. For "[LOG] t3
        // 57", stoi stops at the space and gives 3; the text after that space gives 57.
        const int thread = std::stoi(line.Content.substr(at + 7));
        const int index = std::stoi(line.Content.substr(line.Content.find(' ', at + 7) + 1));
        EXPECT_EQ(index, next[thread]++) << line.Content;
    }
    EXPECT_EQ(printed.load(), kThreads * kEach);
    Log::RemoveSink(sink);
}

TEST_F(LogConsole, FormatsTimeTypeAndStackTraceOnlyUnderErrorsAndExceptions) {
    struct Case {
        LogType Type;
        std::string Message, Stack, Expected;
    };
    // Trailing white space is cut from both message and stack, but leading spaces stay: "  spaced
    // \n" follows the separating space as "  spaced". The assert and the plain log have a stack
    // too, yet it must not appear. The 45 milliseconds are padded to 045.
    const std::vector<Case> cases = {
        {LogType::Error, "boom", "at A\nat B\n", "07:08:09.045 [ERROR] boom\r\nat A\nat B"},
        {LogType::Exception, "thrown", "at C", "07:08:09.045 [EXCEPTION] thrown\r\nat C"},
        {LogType::Log, "plain", "at D", "07:08:09.045 [LOG] plain"},
        {LogType::Assert, "  spaced  \n", "at E", "07:08:09.045 [ASSERT]   spaced"},
        {LogType::Warning, "careful", "", "07:08:09.045 [WARNING] careful"},
    };
    for (const Case& c : cases) {
        LogItem item;
        item.Time.tm_hour = 7;
        item.Time.tm_min = 8;
        item.Time.tm_sec = 9;
        item.Milliseconds = 45;
        item.Type = c.Type;
        item.Message = c.Message;
        item.StackTrace = c.Stack;
        EXPECT_EQ(item.ToString(), c.Expected);
    }
}

// Seven messages go in and six lines come out, because the warning is dropped. The colour list
// therefore skips it: the fifth entry, yellow, belongs to the empty message and the sixth, white,
// to the type value 7.
TEST_F(LogConsole, ColoursByTypeDropsWarningsAndStacksLines) {
    console_->HandleLog("an error", "at A", LogType::Error);
    console_->HandleLog("a warning", "", LogType::Warning);
    console_->HandleLog("an assert", "", LogType::Assert);
    console_->HandleLog("a log", "", LogType::Log);
    console_->HandleLog("an exception", "", LogType::Exception);
    console_->HandleLog("", "", LogType::Log);
    console_->HandleLog("odd", "", static_cast<LogType>(7));
    Draw();
    const auto& lines = console_->Lines();
    ASSERT_EQ(lines.size(), 6u);
    const Color red{1, 0, 0, 1}, grey{0.5f, 0.5f, 0.5f, 1}, yellow{1, 0.92f, 0.016f, 1}, white{1, 1, 1, 1};
    const std::vector<Color> colours = {red, grey, grey, red, yellow, white};
    float y = 0.0f;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].Color, colours[i]) << lines[i].Content;
        // Each line must start where the one before it ends: the first is 40 px high, so the
        // second starts at 40 and the third at 60. The final sum must equal the content height.
        EXPECT_EQ(lines[i].Position.Y, y) << "lines stack top to bottom";
        EXPECT_EQ(lines[i].Position.Width, 136.0f);
        y += lines[i].Position.Height;
    }
    EXPECT_NE(lines[0].Content.find("an error\r\nat A"), std::string::npos);
    EXPECT_EQ(lines[0].Position.Height, 40.0f); // the stack trace's line counts
    // The replacement text stands alone, without the time and type that other lines carry.
    EXPECT_EQ(lines[4].Content, "Empty log message!");
    EXPECT_EQ(console_->ContentRect().Height, y);
}

TEST_F(LogConsole, ButtonAndKeyToggleThePanel) {
    // A reference to gui_ itself, so the later checks through gui see the newest pass.
    RecordingGui& gui = Draw();
    EXPECT_EQ(gui.Buttons, std::vector<std::string>{"show console"});
    EXPECT_TRUE(gui.Boxes.empty());
    EXPECT_EQ(gui.ScrollViews, 0);

    gui_.ClickButton = true;
    Draw(); // the click shows the panel in the same pass: an empty panel is the box and an empty view
    EXPECT_TRUE(console_->IsVisible());
    ASSERT_EQ(gui.Boxes.size(), 1u);
    // The box is the panel grown by 2 px on each side: 20 - 2 = 18 across, and 152 + 4 = 156 wide.
    const GuiRect box = gui.Boxes[0];
    EXPECT_EQ((std::vector<float>{box.X, box.Y, box.Width, box.Height}),
              (std::vector<float>{18, 198, 156, 164}));
    EXPECT_EQ(gui.ScrollViews, 1);
    EXPECT_TRUE(gui.Labels.empty());
    // The caption is passed to Button before the click is known, so the new one is looked for in
    // the following pass.
    EXPECT_EQ(Draw().Buttons, std::vector<std::string>{"hide console"});

    ImmediateLayer::ConsoleKey.Raise(); // F1 in the window
    EXPECT_FALSE(console_->IsVisible());
    EXPECT_TRUE(Draw().Boxes.empty());
}

TEST_F(LogConsole, FollowsNewLinesOnlyWhenScrolledToTheBottom) {
    AddLines(10); // 200 px of content through a 160 px panel
    // The bottom position is content height less panel height: 200 - 160 = 40. The panel is still
    // hidden here, so following does not depend on its being shown.
    EXPECT_EQ(console_->ScrollPosition(), (Vector2{0, 40}));
    console_->SetVisible(true);
    gui_.UserScroll = Vector2{0, 10}; // the user scrolls up in the view
    Draw();
    EXPECT_EQ(console_->ScrollPosition(), (Vector2{0, 10}));
    AddLines(1);
    EXPECT_EQ(console_->ScrollPosition(), (Vector2{0, 10}));
    // Eleven lines make 220 px, so the bottom is now 60. The twelfth line makes 240 px, and the
    // position must follow to 80.
    gui_.UserScroll = Vector2{0, 60}; // back at the bottom
    Draw();
    AddLines(1);
    EXPECT_EQ(console_->ScrollPosition(), (Vector2{0, 80}));
}

// A game that runs for days logs without end: the console keeps the last lines, and a panel scrolled
// up keeps showing the lines it showed while older ones leave the top.
TEST_F(LogConsole, KeepsTheLastLinesAndAScrolledUpPanelStaysOnItsLines) {
    constexpr std::size_t kMax = LogOutput::MaxLines;
    // Unlike AddLines this does not draw, so the lines stay queued until the test's next Draw or
    // tick.
    const auto add = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            console_->HandleLog("line " + std::to_string(i), "", LogType::Log);
        }
    };
    add(0, kMax);
    Draw();
    console_->SetVisible(true);
    gui_.UserScroll = Vector2{0, 400}; // line 20 at the panel's top
    Draw();
    add(kMax, kMax + 5);
    // As before the trim: lines 19..28 touch the panel, plus one more at each end.
    ASSERT_EQ(Draw().Labels.size(), 12u);
    EXPECT_EQ(gui_.Labels[0].Text.substr(gui_.Labels[0].Text.find("line")), "line 18");
    const auto& lines = console_->Lines();
    ASSERT_EQ(lines.size(), kMax);
    EXPECT_NE(lines.front().Content.find("] line 5"), std::string::npos) << lines.front().Content;
    EXPECT_NE(lines.back().Content.find("] line " + std::to_string(kMax + 4)), std::string::npos);
    EXPECT_EQ(lines.front().Position.Y, 0.0f);
    EXPECT_EQ(lines.back().Position.Y, 20.0f * (kMax - 1));
    EXPECT_EQ(console_->ContentRect().Height, 20.0f * kMax);
    EXPECT_EQ(console_->ScrollPosition(), (Vector2{0, 300}));

    // Scrolled to the bottom, it follows the newest line as before.
    gui_.UserScroll = Vector2{0, 20.0f * kMax - 160.0f};
    Draw();
    // One line comes in and one goes out, so the content height and the bottom position keep their
    // values even though the panel follows.
    add(kMax + 5, kMax + 6);
    Draw();
    EXPECT_EQ(console_->ScrollPosition(), (Vector2{0, 20.0f * kMax - 160.0f}));

    // Lines queued while nothing draws are bounded too.
    add(0, 2 * kMax);
    EXPECT_EQ(console_->QueuedCount(), kMax);
}

TEST_F(LogConsole, DrawsTheVisibleLinesWithOneMoreAtEachEnd) {
    AddLines(30);
    console_->SetVisible(true);
    std::vector<std::string> drawn;
    // Draws once more and cuts off the time and type before "line". The staged scroll was already
    // spent by the Draw before it, so this pass relies on the position the console stored.
    const auto texts = [&] {
        drawn.clear();
        for (const auto& label : Draw().Labels) {
            drawn.push_back(label.Text.substr(label.Text.find("line")));
        }
        return drawn;
    };
    // Scrolled to y 200: lines 9..18 touch or overlap the panel (closed intervals), plus 8 and 19.
    gui_.UserScroll = Vector2{0, 200};
    Draw();
    std::vector<std::string> expected;
    for (int i = 8; i <= 19; ++i) {
        expected.push_back("line " + std::to_string(i));
    }
    EXPECT_EQ(texts(), expected);
    // Only the last line's bottom edge touches the panel's top: it is still found and drawn.
    gui_.UserScroll = Vector2{0, 600};
    Draw();
    EXPECT_EQ(texts(), (std::vector<std::string>{"line 28", "line 29"}));
    // Scrolled past the end: nothing is visible, nothing drawn.
    gui_.UserScroll = Vector2{0, 1000};
    Draw();
    EXPECT_TRUE(texts().empty());

    gui_.UserScroll = Vector2{0, 0};
    const RecordingGui& gui = Draw();
    ASSERT_FALSE(gui.Labels.empty());
    // The background is the grey of a plain log line with its alpha lowered to 0.25; the text
    // itself is white.
    EXPECT_EQ(gui.Labels[0].Background, (Color{0.5f, 0.5f, 0.5f, 0.25f}));
    EXPECT_EQ(gui.Labels[0].TextColor, (Color{1.0f, 1.0f, 1.0f, 1.0f}));
}

TEST_F(LogConsole, DragInsideThePanelScrollsButNotOnTheScrollBar) {
    AddLines(30);
    console_->SetVisible(true);
    // Thirty lines make 600 px, so following has left the position at 600 - 160 = 440. The drag
    // then has to reach 470, beyond that bottom position.
    const Vector2 start = console_->ScrollPosition();
    // Screen pointer coordinates have y up: interface y 300 is screen y 100.
    Input& input = world_.GetInput();
    // Each pointer event gets its own tick, so that press, move and release are handled as
    // separate frames.
    input.Queue(PointerAction::Press, {100, 100});
    world_.Tick(1.0 / 60.0);
    input.Queue(PointerAction::Move, {100, 130}); // pointer moves up by 30: content scrolls down by 30
    world_.Tick(1.0 / 60.0);
    EXPECT_EQ(console_->ScrollPosition().y, start.y + 30);
    input.Queue(PointerAction::Release, {100, 130});
    world_.Tick(1.0 / 60.0);
    input.Queue(PointerAction::Move, {100, 160});
    world_.Tick(1.0 / 60.0);
    EXPECT_EQ(console_->ScrollPosition().y, start.y + 30) << "the drag ended at the release";

    // The panel's right edge is at 20 + 152 = 172, so x 160 is 12 px from it. A drag accepted here
    // would have moved the content by a further 50.
    input.Queue(PointerAction::Press, {160, 100}); // within 24 px of the panel's right edge
    world_.Tick(1.0 / 60.0);
    input.Queue(PointerAction::Move, {160, 150});
    world_.Tick(1.0 / 60.0);
    EXPECT_EQ(console_->ScrollPosition().y, start.y + 30);
}

TEST_F(LogConsole, SkipIgnoresIncomingMessages) {
    console_->skip = true;
    Log::Info("ignored");
    // The flag is back to false before the tick, so the first message must have been refused on
    // arrival; a check made while draining the queue would let it through.
    console_->skip = false;
    Log::Info("kept");
    world_.Tick(1.0 / 60.0);
    ASSERT_EQ(console_->Lines().size(), 1u);
    EXPECT_NE(console_->Lines()[0].Content.find("kept"), std::string::npos);
}

// SetUp has already initialized both once, so these are the second calls. After the scene change
// console_ is used without a new lookup, which requires the original object to survive the load.
TEST_F(LogConsole, InitializeTwiceKeepsOneRelayAndOneConsoleAcrossScenes) {
    DebugHandler::Initialize();
    LogOutput::Initialize();
    EXPECT_EQ(world_.FindComponents<DebugHandler>().size(), 1u);
    EXPECT_EQ(world_.FindComponents<LogOutput>().size(), 1u);
    world_.RegisterScene("Next", [](World&) {});
    world_.RequestScene("Next");
    world_.Tick(1.0 / 60.0);
    world_.Tick(1.0 / 60.0);
    Log::Info("after the load");
    world_.Tick(1.0 / 60.0);
    ASSERT_EQ(world_.FindComponents<LogOutput>().size(), 1u);
    ASSERT_FALSE(console_->Lines().empty());
    EXPECT_NE(console_->Lines().back().Content.find("after the load"), std::string::npos);
}

TEST_F(LogConsole, RelayPassesMessagesUnchangedToEveryListener) {
    std::vector<std::string> a, b;
    const int ta =
        DebugHandler::MessageReceived.Add([&a](const std::string& m, const std::string& s, LogType t) {
            a.push_back(m + "|" + s + "|" + LogTypeName(t));
        });
    const int tb = DebugHandler::MessageReceived.Add(
        [&b](const std::string& m, const std::string&, LogType) { b.push_back(m); });
    // Listeners are called inside Log::Error, so no tick is needed before the checks. The two bars
    // in a row mark the empty stack trace, and the outer spaces show that the relay trims nothing.
    Log::Error("  raw message ");
    EXPECT_EQ(a, std::vector<std::string>{"  raw message ||Error"});
    EXPECT_EQ(b, std::vector<std::string>{"  raw message "});
    // The listeners capture a and b by reference while MessageReceived is static, so they must be
    // removed before the vectors go out of scope.
    DebugHandler::MessageReceived.Remove(ta);
    DebugHandler::MessageReceived.Remove(tb);
    // A disabled relay gives the callback back: the console hears nothing more.
    world_.Find(DebugHandler::GAME_OBJECT_NAME)->GetComponent<DebugHandler>()->SetEnabled(false);
    Log::Info("unheard");
    world_.Tick(1.0 / 60.0);
    // The one line is the earlier error, which the console received through the relay alongside
    // the two listeners.
    ASSERT_EQ(console_->Lines().size(), 1u);
    EXPECT_NE(console_->Lines()[0].Content.find("[ERROR]   raw message"), std::string::npos);
}

TEST_F(LogConsole, CanvasLogTakesTheCallbackAndColoursErrorsRed) {
    SceneObject* prefab = world_.CreateTemplate("LogLine");
    prefab->AddComponent<TextLabel>();
    // A scale other than one, so that the later check proves each new line's scale is set rather
    // than copied from the template.
    prefab->GetTransform().LocalScale = {2, 2, 2};
    SceneObject* parent = world_.CreateObject("LogList");
    SceneObject* holder = world_.CreateObject("CanvasLog");
    auto* canvasLog = holder->AddComponent<CanvasLog>(); // created at once: takes the log callback
    canvasLog->TextLogPrefab = prefab;
    canvasLog->TextLogParent = parent;

    Log::Error("bad");
    Log::Warning("careful");
    Log::Info("fine");
    // The lines exist without a tick: the canvas log creates them during the log call, under the
    // parent and in writing order. It shows the warning too, which the console would drop.
    ASSERT_EQ(parent->Children().size(), 3u);
    const std::vector<std::pair<std::string, Color>> expected = {
        {"bad", {1, 0, 0, 1}}, {"careful", {1, 1, 1, 1}}, {"fine", {1, 1, 1, 1}}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SceneObject* line = parent->Children()[i];
        EXPECT_EQ(line->GetComponent<TextLabel>()->Text, expected[i].first);
        EXPECT_EQ(line->GetComponent<TextLabel>()->TextColor, expected[i].second);
        EXPECT_EQ(line->GetTransform().LocalScale, Vector3::One());
    }
    world_.Tick(1.0 / 60.0);
    EXPECT_TRUE(console_->Lines().empty()) << "the relay lost the callback to the canvas log";

    world_.Destroy(holder);
    world_.Tick(1.0 / 60.0);
    // The tick before this lets the destruction take effect. The count must stay at 3, so the
    // destroyed canvas log no longer receives messages.
    Log::Info("after");
    EXPECT_EQ(parent->Children().size(), 3u);
}

TEST_F(LogConsole, LinesWrittenBeforeTheConsoleExistedComeFirst) {
    // Undoes the console made by SetUp, so that the error is written while neither relay nor
    // console exists. console_ is invalid from here until it is looked up again below.
    world_.Clear();
    Log::Reset();
    Log::Error("progress store moved aside");
    DebugHandler::Initialize();
    LogOutput::Initialize();
    console_ = world_.Find(LogOutput::GAME_OBJECT_NAME)->GetComponent<LogOutput>();
    Log::Info("a later line");
    world_.Tick(1.0 / 60.0);
    // At least two, not exactly two, so other lines may stand between them; the checks fix only
    // the first and the last.
    ASSERT_GE(console_->Lines().size(), 2u);
    EXPECT_NE(console_->Lines()[0].Content.find("[ERROR] progress store moved aside"), std::string::npos)
        << console_->Lines()[0].Content;
    EXPECT_NE(console_->Lines().back().Content.find("a later line"), std::string::npos);
}

} // namespace
} // namespace ringside
