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
struct Recording {
    static constexpr int FormatVersion = 1;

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
    std::vector<double> Steps;           // the real seconds handed to each frame, pauses included
    std::vector<ScreenChange> ScreenChanges;
    std::vector<Pointer> PointerEvents;
    std::vector<Video> Videos;
    std::string FinalHash; // hex StateHash after the last frame

    // Atomic write. Empty text or the error naming the path.
    std::string Save(const std::string& path) const;
    // Empty text, or the error naming the file and what in it is wrong (unreadable, truncated,
    // another format or version, inconsistent counts).
    static std::string Load(const std::string& path, Recording& out);
};

} // namespace ringside
