/*
 * Fills a Recording while the game runs, stamping each event with the frame number read from the
 * world's clock. OnFrameStep keeps the world it is given, because the video callbacks receive none
 * and still need its clock. It also starts from the screen size already stored in the recording,
 * so that size has to be set before the first frame.
 */
#include "app/Recorder.h"

#include "diagnostics/LogOutput.h"
#include "platform/engine/World.h"
#include "saves/PlayerSaves.h"

namespace ringside {

double Recorder::OnFrameStep(World& world, double realSeconds) {
    world_ = &world;
    if (world.Clock().Frame == 1) {
        // The first scene has loaded its saves: the switches and the console as the player starts.
        width_ = recording_.ScreenWidth;
        height_ = recording_.ScreenHeight;
        if (const PlayerSaves* saves = PlayerSaves::Instance) {
            recording_.MusicOn = saves->IsMusicOn;
            recording_.SoundsOn = saves->IsSoundsOn;
            recording_.VibrationOn = saves->IsVibrationsOn;
        }
        if (const SceneObject* log = world.Find(LogOutput::GAME_OBJECT_NAME)) {
            if (const auto* console = log->GetComponent<LogOutput>()) {
                recording_.ConsoleShown = console->IsVisible();
            }
        }
    }
    // Compared with the last size seen, a resize adds one entry however long it lasts: 1080x1920
    // up to frame 49 and 800x600 from frame 50 on gives only {50, 800, 600}.
    if (world.ScreenWidth() != width_ || world.ScreenHeight() != height_) {
        width_ = world.ScreenWidth();
        height_ = world.ScreenHeight();
        recording_.ScreenChanges.push_back({world.Clock().Frame, width_, height_});
    }
    recording_.Steps.Append(realSeconds);
    return realSeconds;
}

void Recorder::OnPointerEvents(World& world, std::vector<PointerEvent>& events) {
    for (const PointerEvent& event : events) {
        recording_.PointerEvents.push_back({world.Clock().Frame, event});
    }
}

void Recorder::OnVideoStarted(const std::string& placementId) {
    recording_.Videos.push_back({world_ ? world_->Clock().Frame : 0, false, placementId, ""});
}

void Recorder::OnVideoFinished(const std::string& placementId, ShowResult result) {
    recording_.Videos.push_back(
        {world_ ? world_->Clock().Frame : 0, true, placementId, std::string(ToName(result))});
}

} // namespace ringside
