/*
 * Puts a recorded run back through the frame hooks and notes how the new run compares. OnFrameStep
 * must see a frame first: it keeps the world whose clock stamps the video callbacks. Screen
 * changes and pointer events are each read through an index that only moves forward, so frames
 * have to arrive in rising order. Divergence then sets the collected notes against the recording.
 */
#include "app/Replayer.h"

#include "diagnostics/LogOutput.h"
#include "platform/engine/World.h"
#include "saves/PlayerSaves.h"

#include <fmt/format.h>

namespace ringside {

// With 3 recorded steps this turns true when the clock reads 3; a recording without steps is over
// at once.
bool Replayer::IsOver(const World& world) const {
    return world.Clock().Frame >= recording_.Steps.Size();
}

double Replayer::OnFrameStep(World& world, double realSeconds) {
    world_ = &world;
    const std::uint64_t frame = world.Clock().Frame;
    if (frame == 1) {
        width_ = recording_.ScreenWidth;
        height_ = recording_.ScreenHeight;
        // The switches are compared, not set, and the comparison is skipped when no PlayerSaves
        // exists. Console visibility below is set from the recording.
        if (const PlayerSaves* saves = PlayerSaves::Instance;
            saves && (saves->IsMusicOn != recording_.MusicOn || saves->IsSoundsOn != recording_.SoundsOn ||
                      saves->IsVibrationsOn != recording_.VibrationOn)) {
            startDifference_ =
                "the music, sound and vibration switches at the start differ from the recording's";
        }
        if (SceneObject* log = world.Find(LogOutput::GAME_OBJECT_NAME)) {
            if (auto* console = log->GetComponent<LogOutput>()) {
                console->SetVisible(recording_.ConsoleShown);
            }
        }
    }
    // Several changes due by this frame are all consumed, and the last one wins.
    while (nextScreen_ < recording_.ScreenChanges.size() &&
           recording_.ScreenChanges[nextScreen_].Frame <= frame) {
        width_ = recording_.ScreenChanges[nextScreen_].Width;
        height_ = recording_.ScreenChanges[nextScreen_].Height;
        ++nextScreen_;
    }
    // The window may report its own size; layout and hit tests use the recorded one.
    world.SetScreenSize(width_, height_);
    // Frames count from 1 and steps from 0: of 3 steps, frame 3 takes At(2), and frame 4 falls
    // back to the real time.
    return frame >= 1 && frame <= recording_.Steps.Size() ? recording_.Steps.At(frame - 1) : realSeconds;
}

void Replayer::OnPointerEvents(World& world, std::vector<PointerEvent>& events) {
    events.clear();
    const std::uint64_t frame = world.Clock().Frame;
    while (nextPointer_ < recording_.PointerEvents.size() &&
           recording_.PointerEvents[nextPointer_].Frame <= frame) {
        events.push_back(recording_.PointerEvents[nextPointer_].Event);
        ++nextPointer_;
    }
}

void Replayer::OnVideoStarted(const std::string& placementId) {
    videos_.push_back({world_ ? world_->Clock().Frame : 0, false, placementId, ""});
}

void Replayer::OnVideoFinished(const std::string& placementId, ShowResult result) {
    videos_.push_back({world_ ? world_->Clock().Frame : 0, true, placementId, std::string(ToName(result))});
}

std::string Replayer::Divergence() const {
    if (!startDifference_.empty()) {
        return startDifference_;
    }
    auto describe = [](const Recording::Video& v) {
        return v.Finished ? fmt::format("video {} finished {} at frame {}", v.Placement, v.Outcome, v.Frame)
                          : fmt::format("video {} started at frame {}", v.Placement, v.Frame);
    };
    // Running to the longer list makes a missing or extra video a difference: with 2 recorded and
    // 1 replayed, the second reads "no more videos" on the replayed side.
    for (std::size_t i = 0; i < std::max(videos_.size(), recording_.Videos.size()); ++i) {
        const Recording::Video* want = i < recording_.Videos.size() ? &recording_.Videos[i] : nullptr;
        const Recording::Video* got = i < videos_.size() ? &videos_[i] : nullptr;
        if (want && got && want->Frame == got->Frame && want->Finished == got->Finished &&
            want->Placement == got->Placement && want->Outcome == got->Outcome) {
            continue;
        }
        return fmt::format("recorded {}, replayed {}", want ? describe(*want) : "no more videos",
                           got ? describe(*got) : "no more videos");
    }
    return {};
}

} // namespace ringside
