/*
 * Opens the SDL window and its OpenGL context, then drives the game world one frame at a time
 * until something ends the run. Open must succeed before Run. A frame handles events, calls the
 * hook and ticks the world; the tick calls back into Present, which draws the 3D scene, the
 * canvases and the log console, and Frame then swaps the buffers and paces itself. Window sizes
 * are kept in points and in pixels, since pointer input uses the first and drawing the second.
 * Pausing and a lost GPU keep the loop running with zero-length steps. Fixed steps replace the
 * clock for screenshots, benchmarks and real-time catch-up, and a benchmark ends by printing its
 * timings.
 */
#include "platform/desktop/DesktopApp.h"

#include "platform/desktop/DrawCounter.h"
#include "platform/desktop/FrameStats.h"
#include "platform/desktop/GlApi.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/ImmediateGui.h"
#include "platform/engine/Log.h"
#include "platform/services/OutputFile.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <cstdio>
#include <cstdlib>
#include <imgui.h>
#include <stb_image_write.h>
#include <string>
#include <vector>
#ifdef RINGSIDE_HAS_MIXER
#include <SDL_mixer.h>
#endif
#if defined(__EMSCRIPTEN__)
#include "platform/web/BrowserPage.h"
#endif
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#include <string>
#endif

namespace ringside {
namespace {

// Length in seconds of one game step whenever the step does not come from the clock; CatchUp
// counts its backlog in the same unit.
constexpr double kFixedStep = 1.0 / 60.0;

// --- Immediate-mode pass (log console) drawn with Dear ImGui. Rectangles arrive in drawable pixels,
// y down; ImGui works in window points.
class ImGuiImmediate : public ImmediateGui {
public:
    // A factor of zero or less becomes 1, because the methods below divide by it as well as
    // multiply.
    ImGuiImmediate(float pointsPerPixel, ImmediateHitArea& area)
        : k_(pointsPerPixel > 0.0f ? pointsPerPixel : 1.0f), area_(area) {}

    // The width goes in as pixels and is wrapped in points, and the height comes back in pixels.
    // With k_ at 0.5, a width of 400 wraps at 200 points, and text 30 points tall returns 60.
    float LabelHeight(const std::string& text, float width) override {
        return ImGui::CalcTextSize(text.c_str(), nullptr, false, width * k_).y / k_;
    }
    bool Button(const GuiRect& rect, const std::string& caption) override {
        // Place sets the position and size for the next window, so it has to come before Begin.
        Place(rect);
        // The button fills its window exactly, and its caption shrinks to fit the button's width.
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
        ImGui::Begin("##console-button", nullptr, kFixed | ImGuiWindowFlags_NoBackground);
        const ImVec2 size(rect.Width * k_, rect.Height * k_);
        // The button style pads the caption on both sides, so that much is taken off first. With
        // 100 points of room and a caption 150 wide, the font is scaled by 0.67; a button narrower
        // than its padding has no room and keeps the normal scale.
        const float room = size.x - 2.0f * ImGui::GetStyle().FramePadding.x;
        const float wide = ImGui::CalcTextSize(caption.c_str()).x;
        if (wide > room && room > 0.0f) {
            ImGui::SetWindowFontScale(room / wide);
        }
        const bool clicked = ImGui::Button(caption.c_str(), size);
        ImGui::End();
        ImGui::PopStyleVar();
        return clicked;
    }
    // Goes into the background draw list, which lies behind ImGui's windows. PresentNow has
    // painted the canvases into the same list by then, so the box covers them but stays under the
    // labels and buttons. It adds nothing to the hit area.
    void Box(const GuiRect& rect) override {
        ImGui::GetBackgroundDrawList()->AddRectFilled(
            ImVec2(rect.X * k_, rect.Y * k_), ImVec2((rect.X + rect.Width) * k_, (rect.Y + rect.Height) * k_),
            IM_COL32(20, 20, 24, 200));
    }
    // Returns the scroll now in force, in pixels, which the caller is to hand back on the next
    // pass: a value equal to lastScroll_ means the caller did not move the view. The window and
    // both style variables stay open until EndScrollView.
    Vector2 BeginScrollView(const GuiRect& area, Vector2 scroll, const GuiRect& content) override {
        Place(area);
        // The content size is given outright, so the scroll range does not depend on which labels
        // are submitted.
        ImGui::SetNextWindowContentSize(ImVec2(content.Width * k_, content.Height * k_));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
        ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
        ImGui::Begin("##console-panel", nullptr, kFixed | ImGuiWindowFlags_NoBackground);
        // The console moved the view itself (a new line at the bottom, a drag): follow it; otherwise
        // keep what the wheel or the scroll bar did.
        if (!(scroll == lastScroll_)) {
            ImGui::SetScrollX(scroll.x * k_);
            ImGui::SetScrollY(scroll.y * k_);
            lastScroll_ = scroll;
        } else {
            // Reads back what ImGui did with the user's input since the last pass, turned from
            // points into pixels.
            lastScroll_ = {ImGui::GetScrollX() / k_, ImGui::GetScrollY() / k_};
        }
        return lastScroll_;
    }
    void Label(const GuiRect& rect, const std::string& text, Color background, Color textColor) override {
        // The rectangle is relative to the scrolled content. Setting the cursor there and reading
        // it back as a screen position lets ImGui apply the window's position and scroll, which
        // the draw list needs since it works in screen coordinates.
        ImGui::SetCursorPos(ImVec2(rect.X * k_, rect.Y * k_));
        const ImVec2 min = ImGui::GetCursorScreenPos();
        ImGui::GetWindowDrawList()->AddRectFilled(
            min, ImVec2(min.x + rect.Width * k_, min.y + rect.Height * k_),
            ImGui::ColorConvertFloat4ToU32(ImVec4(background.r, background.g, background.b, background.a)));
        // The wrap position is an x coordinate inside the window, not a width, hence the label's
        // left edge plus its width. This gives the same wrapping width that LabelHeight measures
        // with.
        ImGui::PushTextWrapPos(rect.X * k_ + rect.Width * k_);
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(Clamp01(textColor.r), Clamp01(textColor.g),
                                                    Clamp01(textColor.b), Clamp01(textColor.a)));
        // Text taken as it is, so a percent sign in a log line is not read as a format.
        ImGui::TextUnformatted(text.c_str(), text.c_str() + text.size());
        ImGui::PopStyleColor();
        ImGui::PopTextWrapPos();
    }
    void EndScrollView() override {
        ImGui::End();
        // Matches the two style variables pushed in BeginScrollView; the counts must stay equal.
        ImGui::PopStyleVar(2);
    }

    // Static because PresentNow builds a new ImGuiImmediate for every drawn frame. The negative
    // start differs from any real scroll, so the first pass applies the caller's value.
    static inline Vector2 lastScroll_{-1.0f, -1.0f}; // the scroll the panel had after the last pass

private:
    static constexpr ImGuiWindowFlags kFixed = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                               ImGuiWindowFlags_NoSavedSettings |
                                               ImGuiWindowFlags_NoFocusOnAppearing;
    // Every window of the pass takes the presses that land on it.
    void Place(const GuiRect& rect) const {
        ImGui::SetNextWindowPos(ImVec2(rect.X * k_, rect.Y * k_));
        ImGui::SetNextWindowSize(ImVec2(rect.Width * k_, rect.Height * k_));
        // Recorded in window points, the unit of SDL's mouse positions, so HandleEvents can test a
        // press against it directly.
        area_.Add(rect.X * k_, rect.Y * k_, rect.Width * k_, rect.Height * k_);
    }
    float k_;
    ImmediateHitArea& area_;
};
// --- end of the immediate-mode pass

bool EnvSet(const char* name) {
    // A variable that is set but empty counts as not set.
    const char* value = std::getenv(name);
    return value && *value;
}

// Pass a difference taken as later minus earlier: the ticks are unsigned, and the reverse order
// would wrap round to a huge time.
double TicksToSeconds(std::uint64_t ticks) {
    return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void PauseAudio(bool paused) {
#ifdef RINGSIDE_HAS_MIXER
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // SDL_mixer returns 0 here when no device has been opened.
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
        return; // no audio device open
    }
    if (paused) {
        // Channel -1 stands for all channels; music is separate from them and needs its own call.
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
#else
    (void)paused;
#endif
}

// Sanitizer builds only: the GL driver is unloaded when the window closes, and the leak report at
// exit could then not name the driver's own leaks (nor match their suppressions). Keep every module
// that is loaded now resident until exit.
void PinLoadedModulesForLeakReports() {
#if defined(__SANITIZE_ADDRESS__)
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            // The main program is listed with an empty name and needs no pinning.
            if (info->dlpi_name && *info->dlpi_name) {
                static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
            }
            // A result other than zero would stop the walk at this module.
            return 0;
        },
        &names);
    for (const std::string& name : names) {
        // RTLD_NOLOAD loads nothing new and only finds a module that is already there;
        // RTLD_NODELETE then marks it to stay. The handle is not kept, as nothing is to be closed.
        dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
#endif
}

// On the desktop this asks GL, so a context must be current; with no name to go by the answer is
// false. In the browser the page is asked instead, which also works before a context exists.
bool IsSoftwareRenderer() {
#if defined(__EMSCRIPTEN__)
    const std::string renderer = BrowserPage::RendererName();
#else
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string renderer = name ? name : "";
#endif
    // Matched as case-sensitive parts of the name, because drivers add versions and other details
    // around it.
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software", "SwiftShader"}) {
        if (renderer.find(soft) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

bool DesktopDisplayAvailable() {
#if defined(__EMSCRIPTEN__)
    return true; // the page's canvas
#endif
    // Looks only at the environment and opens nothing, so Open can still fail after a true result.
    return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY") || EnvSet("SDL_VIDEODRIVER");
}

DesktopApp::DesktopApp() = default;

// Also cleans up after an Open that failed halfway: each flag or pointer tells whether its step
// was reached. The order is the reverse of opening, and the world lets go of its presenter first
// so that it cannot call a destroyed one.
DesktopApp::~DesktopApp() {
    if (world_) {
        world_->SetPresenter(nullptr);
    }
    if (imgui_) {
        // When the GPU was lost, the handler in Open has already shut this backend down, and a
        // second shutdown would find nothing to release.
        if (!gpuLost_) {
            ImGui_ImplOpenGL3_Shutdown();
        }
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    scene_.reset(); // its GL objects go while the context still exists
    if (context_) {
        SDL_GL_DeleteContext(context_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
    if (sdl_) {
        SDL_Quit();
    }
}

// Narrows only sizes that are wider than tall, to 9:16 of the height in whole pixels: 1920 x 1080
// gives 607. Portrait and square sizes keep their width, and the result for a tiny height is at
// least 1.
int PortraitWidth(int width, int height) {
    return width > height ? std::max(1, height * 9 / 16) : width;
}

// Returns an empty string on success, otherwise the message to show. The world is kept by pointer
// and must outlive the window's use of it; it gets its presenter only near the end, when
// everything Present needs is ready.
std::string DesktopApp::Open(World& world, const DesktopOptions& options) {
    options_ = options;
    options_.Width = PortraitWidth(options.Width, options.Height);
    // Any of these three makes the steps independent of the clock; it also turns off the display
    // sync below and the waiting at the end of Frame.
    fixedStep_ = options.FixedStepInRealTime || !options.Screenshot.empty() || options.BenchFrames > 0;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return std::string("cannot open the window: ") + SDL_GetError();
    }
    sdl_ = true;
    // With this hint on, SDL also makes touch events out of mouse input, so the translator is told
    // which setting is in force.
    pointer_ = PointerTranslator(SDL_GetHintBoolean(SDL_HINT_MOUSE_TOUCH_EVENTS, SDL_FALSE) == SDL_TRUE);

#if defined(__EMSCRIPTEN__)
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES); // WebGL 2
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    constexpr bool gles = true;
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    constexpr bool gles = false;
#endif
    // SDL reads the GL attributes when it creates the window and context, so they are all set
    // beforehand, the sample count anew for each attempt.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // Multisampling smooths the low-poly edges and is nearly free on a GPU, but a software rasteriser
    // pays for every sample (4x the frame time on llvmpipe): there, and where the driver has none, go
    // without.
    for (int samples : {4, 0}) {
#if defined(__EMSCRIPTEN__)
        // A page's canvas keeps the settings of its first context: ask before creating one.
        if (samples > 0 && IsSoftwareRenderer()) {
            continue;
        }
#endif
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        window_ = SDL_CreateWindow("Ringside", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.Width,
                                   options_.Height, flags);
        if (!window_) {
            // The driver may have no multisampled format; the next round asks for none.
            continue;
        }
        context_ = SDL_GL_CreateContext(window_);
        PinLoadedModulesForLeakReports(); // before a dropped probe context could unload the driver
        // The renderer's name is known only once a context exists, so the first one may be a mere
        // probe. A GPU keeps the 4-sample context; on llvmpipe it is dropped and the second round,
        // with 0 samples, is accepted without asking again.
        if (context_ && (samples == 0 || !IsSoftwareRenderer())) {
            break;
        }
        if (context_) {
            SDL_GL_DeleteContext(context_);
            context_ = nullptr;
        }
        // The window goes too, since its pixel format was chosen with the sample count.
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!window_ || !context_) {
        return std::string("cannot open the window: no OpenGL 3.3 context: ") + SDL_GetError();
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Screenshots and benchmarks run unthrottled; a live window syncs to the display when it runs at
    // the game's rate, and paces itself otherwise.
    SDL_DisplayMode mode{};
    const bool displayAtTarget = SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 &&
                                 mode.refresh_rate == world.TargetFrameRate();
    // With a target of 60, a 60 Hz display gets interval 1, while a 144 Hz one gets 0 and relies
    // on the deadline in Frame.
    SDL_GL_SetSwapInterval(!fixedStep_ && displayAtTarget ? 1 : 0);

    scene_ = std::make_unique<SceneRenderer>();
    if (std::string error = scene_->Init(gles); !error.empty()) {
        return "cannot draw the 3D view: " + error;
    }
    if (options_.BenchFrames > 0) {
        scene_->Counter().Enable();
    }

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    imgui_ = true;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no imgui.ini in the working folder
    io.LogFilename = nullptr;
    ImGui_ImplSDL2_InitForOpenGL(window_, context_);
    // The version line heads ImGui's shaders and has to suit the kind of context created above.
    ImGui_ImplOpenGL3_Init(gles ? "#version 300 es" : "#version 330 core");

    world_ = &world;
    // Sizes are taken before the presenter is set, so the world knows its screen before the first
    // draw.
    UpdateMetrics(world);
    world.SetPresenter(this);
    // The clock starts here, which keeps the time spent opening out of the first frame's step.
    lastCounter_ = SDL_GetPerformanceCounter();
#if defined(__EMSCRIPTEN__)
    // A hidden page gets no frames, so its pause comes from the page's own events, at once.
    const bool away = BrowserPage::Listen(
        [this](bool now) {
            if (now) {
                pause_.Minimised();
            } else {
                pause_.Restored();
            }
            // A lost GPU is a reason to pause of its own: showing the page again must not resume
            // the game while there is nothing to draw with.
            SetPaused(pause_.IsPaused() || gpuLost_);
        },
        [this](bool restored) {
            if (restored) {
                // Only noted here; the next Frame rebuilds before it does anything else.
                gpuRestored_ = true;
                return;
            }
            // What the GPU held is gone: drop it now, while deleting it is silently ignored.
            gpuLost_ = true;
            // Ticks go on while the GPU is away, and without this they would call Present with no
            // scene to draw.
            world_->SetPresenter(nullptr);
            ImGui_ImplOpenGL3_Shutdown();
            scene_.reset();
            SetPaused(true);
        });
    if (away) {
        // The page was already hidden when listening began, so no event will report it.
        pause_.Minimised();
        SetPaused(true);
    }
#endif
    return {};
}

// Only the GL side is made again; the window, the ImGui context and its SDL backend have survived.
// On failure gpuLost_ stays set and Frame ends the run.
std::string DesktopApp::RebuildGpu() {
    gpuRestored_ = false;
    scene_ = std::make_unique<SceneRenderer>();
    if (std::string error = scene_->Init(true); !error.empty()) {
        return "cannot draw the 3D view again: " + error;
    }
    ImGui_ImplOpenGL3_Init("#version 300 es");
    // The pause is lifted by HandleEvents, which Frame calls right after this.
    gpuLost_ = false;
    world_->SetPresenter(this);
    Log::Info("Window drawing again");
    return {};
}

// On a high-DPI display the two sizes differ, for example 540 x 960 points for 1080 x 1920 pixels.
// The world is told the pixels.
void DesktopApp::UpdateMetrics(World& world) {
    SDL_GetWindowSize(window_, &metrics_.PointsWidth, &metrics_.PointsHeight);
    SDL_GL_GetDrawableSize(window_, &metrics_.PixelsWidth, &metrics_.PixelsHeight);
    if (metrics_.PixelsWidth <= 0 || metrics_.PixelsHeight <= 0) {
        return; // minimised: keep the last size
    }
    world.SetScreenSize(metrics_.PixelsWidth, metrics_.PixelsHeight);
}

void DesktopApp::SetPaused(bool paused) {
    // Callers may repeat the same state every frame; audio and log are touched only on a change.
    if (paused == paused_) {
        return;
    }
    paused_ = paused;
    PauseAudio(paused);
    Log::Info(paused ? "Window paused" : "Window resumed");
}

// Inside the switch, continue ends the handling of an event and break passes it on to the pointer
// translator. ImGui sees each event first, whatever becomes of it afterwards.
void DesktopApp::HandleEvents(World& world) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        ImGui_ImplSDL2_ProcessEvent(&event);
        const ImGuiIO& io = ImGui::GetIO();
        switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                pause_.FocusGained();
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                pause_.FocusLost();
                // The release may never reach a window without focus, so presses in progress are
                // ended here, ahead of the pause that takes effect after the loop.
                for (const PointerEvent& e : pointer_.Cancel()) {
                    world.GetInput().Queue(e.Action, e.Position);
                }
                break;
            case SDL_WINDOWEVENT_MINIMIZED: // a page's hidden tab comes through BrowserPage, at once
                pause_.Minimised();
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                pause_.Restored();
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
#if !defined(__EMSCRIPTEN__)
                // A window dragged wider than tall is narrowed back to portrait (the page sizes its own
                // canvas).
                if (event.window.data1 > event.window.data2) {
                    // A drag to 1000 x 800 becomes 450 x 800. The new size raises another size
                    // event, but that one is already portrait, so it stops there.
                    SDL_SetWindowSize(window_, PortraitWidth(event.window.data1, event.window.data2),
                                      event.window.data2);
                }
#endif
                UpdateMetrics(world);
                break;
            default:
                break;
            }
            continue;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_ESCAPE) {
                quit_ = true;
                continue;
            }
            // Key repeats are left out, or holding the key would flicker the console.
            if (event.key.keysym.sym == SDLK_F1 && event.key.repeat == 0) {
                if (ToggleConsole) {
                    ToggleConsole();
                } else {
                    ImmediateLayer::ConsoleKey.Raise(); // the log console's own toggle
                }
                continue;
            }
            if (io.WantCaptureKeyboard) {
                continue;
            }
            break;
        // The area tested is the one filled by the last drawn frame, which is what the user was
        // looking at.
        case SDL_MOUSEBUTTONDOWN:
            // A press on the console is the console's; the game sees no press, so neither the moves
            // nor the release that follow (the pointer translator follows only presses it saw).
            if (immediateArea_.Contains(static_cast<float>(event.button.x),
                                        static_cast<float>(event.button.y))) {
                continue;
            }
            break;
        case SDL_FINGERDOWN:
            // Finger positions run from 0 to 1 across the window, so they are scaled to points
            // first: 0.5 on a window 540 points wide is 270.
            if (immediateArea_.Contains(event.tfinger.x * static_cast<float>(metrics_.PointsWidth),
                                        event.tfinger.y * static_cast<float>(metrics_.PointsHeight))) {
                continue;
            }
            break;
        default:
            break;
        }
        if (paused_) {
            continue;
        }
        for (const PointerEvent& e : pointer_.Translate(event, metrics_)) {
            world.GetInput().Queue(e.Action, e.Position);
        }
    }
    // Decided once the queue is empty, so focus lost and regained within one batch causes no
    // pause.
    SetPaused(pause_.IsPaused() || gpuLost_);
}

// Called from within World::Tick. The time is kept apart so that FinishBench can subtract it from
// the tick's total.
void DesktopApp::Present(World& world) {
    const std::uint64_t start = SDL_GetPerformanceCounter();
    PresentNow(world);
    lastDrawMs_ = TicksToSeconds(SDL_GetPerformanceCounter() - start) * 1000.0;
}

void DesktopApp::PresentNow(World& world) {
    scene_->Draw(world, metrics_.PixelsWidth, metrics_.PixelsHeight);
    // Fonts may change only between ImGui frames, so this comes before NewFrame.
    if (canvas_.PrepareFonts(Canvas::InterfaceScale(world))) {
        if (!canvas_.FontError().empty()) {
            Log::Warning(canvas_.FontError());
        }
        // The first texture is made by the backend's own first NewFrame; only a later rebuild has
        // an old one to replace.
        if (fontsUploaded_) {
            ImGui_ImplOpenGL3_DestroyFontsTexture();
            ImGui_ImplOpenGL3_CreateFontsTexture();
        }
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // Two frames on one clock reading (a browser's virtual time) give no time step, which ImGui refuses.
    if (ImGui::GetIO().DeltaTime <= 0.0f) {
        ImGui::GetIO().DeltaTime = 1.0f / 1000.0f;
    }
    ImGui::NewFrame();
    fontsUploaded_ = true;
    const float pixelsPerUnit = metrics_.PointsWidth > 0 ? static_cast<float>(metrics_.PixelsWidth) /
                                                               static_cast<float>(metrics_.PointsWidth)
                                                         : 1.0f;
    canvas_.Paint(world, *ImGui::GetBackgroundDrawList(), pixelsPerUnit);
    if (ImmediatePass) {
        ImmediatePass();
    }
    // Emptied just before the console is drawn and fills it again, so a closed console stops
    // catching presses.
    immediateArea_.Clear();
    // The console works in pixels and needs the inverse factor: 2 pixels per point gives 0.5.
    ImGuiImmediate immediate(pixelsPerUnit > 0.0f ? 1.0f / pixelsPerUnit : 1.0f,
                             immediateArea_); // the log console
    ImmediateLayer::Draw(immediate);
    ImGui::Render();
    glViewport(0, 0, metrics_.PixelsWidth, metrics_.PixelsHeight);
    DrawCounter& counter = scene_->Counter();
    counter.BeginPass(DrawCounter::Pass::Interface);
    if (counter.Enabled()) {
        const ImDrawData* data = ImGui::GetDrawData();
        for (int i = 0; i < data->CmdListsCount; ++i) {
            for (const ImDrawCmd& cmd : data->CmdLists[i]->CmdBuffer) {
                // A callback command runs code instead of drawing triangles, so it is not counted.
                if (!cmd.UserCallback) {
                    counter.AddDraw(cmd.ElemCount);
                }
            }
        }
    }
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    counter.EndPass();
    // Comes after ImGui's output, which puts these particles on top of the interface.
    scene_->DrawInterfaceParticles(world, metrics_.PixelsWidth, metrics_.PixelsHeight);
}

// Reads the frame just drawn, so Frame calls it before the swap, after which the back buffer's
// contents are undefined. Returns an empty string on success.
std::string DesktopApp::WriteScreenshot(const std::string& path) {
    const int w = metrics_.PixelsWidth, h = metrics_.PixelsHeight;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (std::size_t i = 3; i < pixels.size(); i += 4) {
        pixels[i] = 255; // blending leaves partial alpha in the frame buffer; the picture is opaque
    }
    // This setting is global to stb_image_write and stays on afterwards.
    stbi_flip_vertically_on_write(1); // GL rows run bottom-up
    std::string png;
    // The encoder hands over the PNG in pieces. The lambda captures nothing, as it must turn into
    // a plain function pointer, and gets the string through the context argument.
    const auto collect = [](void* into, void* data, int size) {
        static_cast<std::string*>(into)->append(static_cast<const char*>(data),
                                                static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(collect, &png, w, h, 4, pixels.data(), w * 4)) {
        return "cannot encode the screenshot " + path;
    }
    if (std::string error = OutputFile::WriteWhole(path, png); !error.empty()) {
        return "--screenshot: " + error + "; the frame is lost";
    }
    return {};
}

// Returns false when the run is over, for whatever reason; status_ holds the exit code. The hook
// runs before each game step and is skipped while paused.
bool DesktopApp::Frame(World& world, const FrameHook& hook) {
    if (gpuRestored_) {
        if (std::string error = RebuildGpu(); !error.empty()) {
            std::fprintf(stderr, "ringside: %s\n", error.c_str());
            status_ = 1;
            return false;
        }
    }
    HandleEvents(world);
    if (quit_) {
        return false;
    }
    // Must run before lastCounter_ is renewed below, since it measures the backlog from that
    // reading.
    if (options_.FixedStepInRealTime && !paused_ && !CatchUp(world, hook)) {
        return false;
    }
    if (!paused_ && hook && !hook(world)) {
        return false;
    }
    const std::uint64_t start = SDL_GetPerformanceCounter();
    const double real = TicksToSeconds(start - lastCounter_);
    // Renewed in paused frames too, so the time spent paused does not arrive as one long step on
    // resuming.
    lastCounter_ = start;
    // Cleared so that a tick that draws nothing is recorded with no draw time.
    lastDrawMs_ = 0.0;
    world.Tick(paused_ ? 0.0 : (fixedStep_ ? kFixedStep : real));
    const double cpuMs = TicksToSeconds(SDL_GetPerformanceCounter() - start) * 1000.0;
    ++frames_;

    // At least rather than exactly, because CatchUp can move the count past the wanted number in
    // one frame.
    if (!options_.Screenshot.empty() && frames_ >= static_cast<std::uint64_t>(options_.Frames)) {
        if (std::string error = WriteScreenshot(options_.Screenshot); !error.empty()) {
            std::fprintf(stderr, "ringside: %s\n", error.c_str());
            status_ = 1;
        }
        return false;
    }
    SDL_GL_SwapWindow(window_);
    if (options_.BenchFrames > 0) {
        // Waits for the GPU, so the time measured covers the rendering and not just its
        // submission.
        glFinish();
        // The four lists gain one entry each per frame and must stay in step, as FinishBench pairs
        // them by index.
        gameFrameMs_.push_back(TicksToSeconds(SDL_GetPerformanceCounter() - start) * 1000.0);
        cpuFrameMs_.push_back(cpuMs);
        drawMs_.push_back(lastDrawMs_);
        gpuWork_.push_back(scene_->Counter().EndFrame());
        if (gameFrameMs_.size() >= static_cast<std::size_t>(options_.BenchFrames)) {
            status_ = FinishBench(world);
            return false;
        }
        return true;
    }
    // Zero means no limit.
    if (options_.Frames > 0 && frames_ >= static_cast<std::uint64_t>(options_.Frames)) {
        return false;
    }
    // The browser paces the frames itself (and a wait would block its page).
#if !defined(__EMSCRIPTEN__)
    if (!fixedStep_) {
        const int fps = world.TargetFrameRate() > 0 ? world.TargetFrameRate() : 60;
        const auto period = SDL_GetPerformanceFrequency() / static_cast<std::uint64_t>(fps);
        std::uint64_t now = SDL_GetPerformanceCounter();
        // Stepping from the previous deadline rather than from now keeps small delays from adding
        // up. A frame that ends 5 ms late is followed by a shorter wait; one more than a whole
        // period late starts afresh from now.
        deadline_ = deadline_ == 0 ? now + period : deadline_ + period;
        if (now > deadline_ + period) {
            deadline_ = now; // fell behind (a stall): do not race to catch up
        }
        while (now < deadline_) {
            const double left = TicksToSeconds(deadline_ - now) * 1000.0;
            // Sleeping can overrun, so it stops about 1 ms short and the loop spins through the
            // rest: with 10 ms left it sleeps 9.
            if (left > 2.0) {
                SDL_Delay(static_cast<Uint32>(left - 1.0));
            }
            now = SDL_GetPerformanceCounter();
        }
    }
#endif
    return true;
}

bool DesktopApp::CatchUp(World& world, const FrameHook& hook) {
    // A slow renderer (a software one draws a frame in tenths of a second) would otherwise stretch a
    // run to many times its game time. At most one second is caught up per frame.
    const std::uint64_t now = SDL_GetPerformanceCounter();
    // Time beyond the one-second cap is dropped for good, so a long stall cannot cause an ever
    // longer catch-up.
    lag_ = std::min(lag_ + TicksToSeconds(now - lastCounter_), 1.0);
    // Without a presenter the ticks draw nothing; it is put back below even when the hook stops
    // the loop.
    world.SetPresenter(nullptr);
    bool more = true;
    while (lag_ >= 2.0 * kFixedStep) { // the drawn step that follows takes the last one
        if (hook && !hook(world)) {
            more = false;
            break;
        }
        world.Tick(kFixedStep);
        ++frames_;
        lag_ -= kFixedStep;
    }
    world.SetPresenter(this);
    // Accounts for the drawn step, and stops at zero when less than a full step had built up.
    lag_ = std::max(lag_ - kFixedStep, 0.0);
    return more;
}

// Times as many bare clear-and-swap frames as there were game frames, in the same window and with
// the same glFinish, so the ratio shows the game's cost over the least a frame can take here.
int DesktopApp::FinishBench(World& world) {
    std::vector<double> emptyMs;
    emptyMs.reserve(gameFrameMs_.size());
    for (std::size_t i = 0; i < gameFrameMs_.size(); ++i) {
        const std::uint64_t start = SDL_GetPerformanceCounter();
        SDL_Event event;
        // Keeps the window responsive during the measurement; the events themselves are dropped.
        while (SDL_PollEvent(&event)) {
        }
        glViewport(0, 0, metrics_.PixelsWidth, metrics_.PixelsHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window_);
        glFinish();
        emptyMs.push_back(TicksToSeconds(SDL_GetPerformanceCounter() - start) * 1000.0);
    }
    const FrameStats game = FrameStats::Of(gameFrameMs_);
    const FrameStats empty = FrameStats::Of(emptyMs);
#if defined(__EMSCRIPTEN__)
    const std::string rendererName = BrowserPage::RendererName();
    const char* renderer = rendererName.c_str();
#else
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
#endif
    std::printf("bench: %zu frames at %d x %d pixels on %s\n", gameFrameMs_.size(), metrics_.PixelsWidth,
                metrics_.PixelsHeight, renderer ? renderer : "?");
    std::printf("game frame:  median %.2f ms, p99 %.2f ms\n", game.MedianMs, game.P99Ms);
    std::printf("empty frame: median %.2f ms, p99 %.2f ms\n", empty.MedianMs, empty.P99Ms);
    std::printf("game / empty: %.1fx median, %.1fx p99\n",
                empty.MedianMs > 0 ? game.MedianMs / empty.MedianMs : 0.0,
                empty.P99Ms > 0 ? game.P99Ms / empty.P99Ms : 0.0);
    // What the game's own thread spends on a frame, the wait for the rasteriser left out.
    std::vector<double> logicMs;
    for (std::size_t i = 0; i < cpuFrameMs_.size(); ++i) {
        // A tick of 12 ms with 9 ms spent in Present leaves 3 ms of logic.
        logicMs.push_back(cpuFrameMs_[i] - drawMs_[i]);
    }
    const FrameStats cpu = FrameStats::Of(cpuFrameMs_);
    const FrameStats logic = FrameStats::Of(logicMs);
    const FrameStats draw = FrameStats::Of(drawMs_);
    std::printf(
        "game cpu:    median %.2f ms, p99 %.2f ms (logic median %.2f ms, draw submission median %.2f ms)\n",
        cpu.MedianMs, cpu.P99Ms, logic.MedianMs, draw.MedianMs);
    PrintGpuWork();
    (void)world;
    return 0;
}

void DesktopApp::PrintGpuWork() const {
    if (gpuWork_.empty()) {
        return;
    }
    // At least 1, since it is used as a divisor.
    const double pixels = std::max(1.0, static_cast<double>(metrics_.PixelsWidth) * metrics_.PixelsHeight);
    std::vector<double> calls, triangles, fragments;
    std::array<double, DrawCounter::kPasses> passTriangles{}, passFragments{};
    for (const DrawCounter::Totals& t : gpuWork_) {
        calls.push_back(static_cast<double>(t.AllCalls()));
        triangles.push_back(static_cast<double>(t.AllTriangles()));
        // Fragments are given per screen pixel, which shows overdraw: 4,147,200 fragments on 1080
        // x 1920 are 2.0, each pixel shaded twice on average.
        fragments.push_back(static_cast<double>(t.AllFragments()) / pixels);
        for (std::size_t p = 0; p < DrawCounter::kPasses; ++p) {
            // Each frame adds its share of the mean, so no division is needed after the loop.
            passTriangles[p] += static_cast<double>(t.Triangles[p]) / static_cast<double>(gpuWork_.size());
            passFragments[p] +=
                static_cast<double>(t.Fragments[p]) / pixels / static_cast<double>(gpuWork_.size());
        }
    }
    // FrameStats serves here for plain counts; the Ms in its field names does not apply to them.
    const FrameStats c = FrameStats::Of(calls), t = FrameStats::Of(triangles);
    std::printf("draw calls:  median %.0f, p99 %.0f; triangles median %.0f, p99 %.0f\n", c.MedianMs, c.P99Ms,
                t.MedianMs, t.P99Ms);
    std::string byPass;
    for (std::size_t p = 0; p < DrawCounter::kPasses; ++p) {
        char part[64];
        // The separator is left out before the first entry, and a part too long for the buffer is
        // cut short, not overrun.
        std::snprintf(part, sizeof part, "%s%s %.0f", byPass.empty() ? "" : ", ",
                      DrawCounter::NameOf(static_cast<DrawCounter::Pass>(p)), passTriangles[p]);
        byPass += part;
    }
    std::printf("triangles by pass (mean): %s\n", byPass.c_str());
    if (!DrawCounter::CountsFragments()) {
        std::printf("fragments: not counted (this GL has no sample-count query)\n");
        return;
    }
    const FrameStats f = FrameStats::Of(fragments);
    std::printf("fragments per pixel: median %.2f, p99 %.2f\n", f.MedianMs, f.P99Ms);
    // The string still holds the triangle list and is used again for the fragments.
    byPass.clear();
    for (std::size_t p = 0; p < DrawCounter::kPasses; ++p) {
        char part[64];
        std::snprintf(part, sizeof part, "%s%s %.2f", byPass.empty() ? "" : ", ",
                      DrawCounter::NameOf(static_cast<DrawCounter::Pass>(p)), passFragments[p]);
        byPass += part;
    }
    std::printf("fragments per pixel by pass (mean): %s\n", byPass.c_str());
}

// Needs a successful Open. The result is 1 after a failed GPU rebuild or screenshot, and otherwise
// whatever status_ holds, which a finished benchmark sets to its own result.
int DesktopApp::Run(World& world, const FrameHook& hook) {
    while (Frame(world, hook)) {
    }
    return status_;
}

} // namespace ringside
