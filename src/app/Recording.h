#pragma once

#include "platform/engine/Input.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ringside {

// Everything a run takes in from outside the game, so that --replay repeats it exactly, and the
// hash of the state it ended in. Saved as one JSON file. Stored progress is never written in plain
// text: a run that starts from existing progress carries the progress store file as it is on disk,
// encrypted and authenticated under the store key, so only a game holding that key can replay it.
// The real seconds handed to each frame, kept run-length coded as the file holds them: a run costs
// the same whatever its length, so a frame count read from a file allocates nothing.
class FrameSteps {
public:
    struct Run {
        std::uint64_t End = 0; // frames up to and including this run
        double Seconds = 0.0;
    };

    void Append(double seconds) { AppendRun(1, seconds); }
    void AppendRun(std::uint64_t count, double seconds);
    std::uint64_t Size() const { return runs_.empty() ? 0 : runs_.back().End; }
    // Seconds of frame `index` (0-based, below Size()).
    double At(std::uint64_t index) const;
    const std::vector<Run>& Runs() const { return runs_; }

private:
    std::vector<Run> runs_;
};

struct Recording {
    static constexpr int FormatVersion = 1;
    // Bounds of what a file may claim, checked before anything is built from it or played: a file
    // larger than any recording of a real run, more frames than three days of play at 60 frames a
    // second (a replay plays every one), a screen past any display.
    static constexpr std::size_t MaxFileBytes = 16 * 1024 * 1024;
    static constexpr std::uint64_t MaxFrames = std::uint64_t{1} << 24;
    static constexpr int MaxScreenPixels = 65536;

    struct Pointer {
        std::uint64_t Frame = 0; // frame whose input step delivered the event (the first frame is 1)
        PointerEvent Event;      // screen pixels, origin bottom-left, y up
    };
    struct ScreenChange {
        std::uint64_t Frame = 0;
        int Width = 0;
        int Height = 0;
    };
    struct Video {
        std::uint64_t Frame = 0; // frame whose input step delivered the callback
        bool Finished = false;   // false: the video started
        std::string Placement;
        std::string Outcome; // Failed, Skipped or Finished; empty for a start
    };

    std::uint64_t Seed = 1;
    int ScreenWidth = 1080; // pixels, at the first scene's load
    int ScreenHeight = 1920;
    // Pixels of the screen's edges that the device's safe area leaves out.
    float InsetLeft = 0.0f, InsetBottom = 0.0f, InsetRight = 0.0f, InsetTop = 0.0f;
    std::string SocialNetwork = "on"; // the one setting that changes what the game does
    std::string Preferences;          // the plain preferences file at the start; empty when none
    std::string ProgressStore;        // the progress store file at the start (encrypted); empty: fresh
    bool MusicOn = true, SoundsOn = true, VibrationOn = true; // the switches once the game has loaded
    bool ConsoleShown = false;           // the developer log console, once the game has loaded
    std::string AssetHash;               // hex digest of the assets folder
    std::string AdService = "scripted";  // "scripted" (tests, autoplay) or "local" (the window's)
    bool AdsReady = false;               // scripted service only
    std::string AdsOutcome = "Finished"; // scripted service only: how every shown video ends, or Drawn
    FrameSteps Steps;                    // the real seconds handed to each frame, pauses included
    std::vector<ScreenChange> ScreenChanges;
    std::vector<Pointer> PointerEvents;
    std::vector<Video> Videos;
    std::string FinalHash; // hex StateHash after the last frame

    // Atomic write. Empty text or the error naming the path.
    std::string Save(const std::string& path) const;
    // Empty text, or the one-line error naming the file and what in it is wrong (unreadable, too
    // large, truncated, another format or version, a value of the wrong type or out of range,
    // inconsistent counts).
    static std::string Load(const std::string& path, Recording& out);
};

} // namespace ringside
