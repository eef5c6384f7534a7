#pragma once

#include "platform/desktop/CanvasPainter.h"
#include "platform/desktop/ImmediateHitArea.h"
#include "platform/desktop/PauseTracker.h"
#include "platform/desktop/PointerTranslator.h"
#include "platform/desktop/SceneRenderer.h"
#include "platform/engine/World.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace ringside {

struct DesktopOptions {
    int Width = 540; // window points
    int Height = 960;
    std::string Screenshot; // PNG of frame Frames, then stop
    int Frames = 0;         // stop after this many frames (0: until closed)
    int BenchFrames = 0;    // time this many game frames and as many empty ones, print, stop
    // Step 1/60 s frames whatever the clock says, as the headless mode does, and as many of them each
    // frame as keep the game clock up with the wall clock; only the last one is drawn.
    bool FixedStepInRealTime = false;
};

// True when a window can be tried: a display is named, or SDL is told which video driver to use.
bool DesktopDisplayAvailable();

// The game is laid out and framed for a phone held upright, so its window is never wider than tall: a
// landscape size gives way to the 9:16 portrait one of the same height. Portrait sizes are kept.
int PortraitWidth(int width, int height);

// The windowed backend: an SDL2 window with an OpenGL 3.3 core context, the 3D view, the canvas
// interface through Dear ImGui, pointer input and frame pacing. Frame() is one whole frame, so a
// browser build can hand it to the browser's own loop; Run() is the blocking loop of the desktop.
class DesktopApp : public FramePresenter {
public:
    DesktopApp();
    ~DesktopApp() override;
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Opens the window and sets the world's screen size and presenter. Empty string or what failed.
    std::string Open(World& world, const DesktopOptions& options);

    // Called before each frame (autoplay, run limits); returning false ends the run.
    using FrameHook = std::function<bool(World&)>;
    // One frame: events, the hook, the world's tick (with 0 s while paused), presentation, buffer swap,
    // screenshot. False when the run is over.
    bool Frame(World& world, const FrameHook& hook);
    // Frames until the window closes or a limit ends the run; returns the exit status.
    int Run(World& world, const FrameHook& hook);

    std::uint64_t FramesRun() const { return frames_; }
    int Status() const { return status_; } // the exit status once Frame returned false
    bool IsPaused() const { return pause_.IsPaused(); }

    // The immediate-mode pass (a log console) runs inside the ImGui frame, above the canvases.
    std::function<void()> ImmediatePass;
    // F1 calls this (show or hide the log console).
    std::function<void()> ToggleConsole;

    void Present(World& world) override;

private:
    void HandleEvents(World& world);
    void SetPaused(bool paused);
    void UpdateMetrics(World& world);
    std::string WriteScreenshot(const std::string& path);
    int FinishBench(World& world);
    void PrintGpuWork() const;
    void PresentNow(World& world);
    // Runs the undrawn fixed steps of a FixedStepInRealTime frame; false when the hook ended the run.
    bool CatchUp(World& world, const FrameHook& hook);
    // A page's WebGL context came back: the 3D view and the interface's GPU objects are made again.
    std::string RebuildGpu();

    DesktopOptions options_;
    World* world_ = nullptr;
    bool sdl_ = false;
    bool fontsUploaded_ = false;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool imgui_ = false;
    bool quit_ = false;
    bool paused_ = false;
    bool fixedStep_ = false;   // screenshots and benchmarks step 1/60 s and never wait
    bool gpuLost_ = false;     // a page's WebGL context is gone: no drawing, the game waits
    bool gpuRestored_ = false; // it is back: rebuild before the next frame
    int status_ = 0;
    WindowMetrics metrics_;
    PointerTranslator pointer_;
    ImmediateHitArea immediateArea_; // the log console as drawn in the last frame
    PauseTracker pause_;
    std::unique_ptr<SceneRenderer> scene_;
    CanvasPainter canvas_;
    std::uint64_t frames_ = 0;
    std::uint64_t lastCounter_ = 0;
    double lag_ = 0.0; // wall-clock seconds the fixed steps are behind
#if !defined(__EMSCRIPTEN__)
    std::uint64_t deadline_ = 0; // the page paces a browser's frames
#endif
    std::vector<double> gameFrameMs_;
    // Per benchmarked frame, on the game's thread: the frame up to the buffer swap (game logic
    // plus draw submission, without waiting for the rasteriser), and the drawing part of it.
    std::vector<double> cpuFrameMs_, drawMs_;
    double lastDrawMs_ = 0.0;
    std::vector<DrawCounter::Totals> gpuWork_; // per benchmarked frame
};

} // namespace ringside
