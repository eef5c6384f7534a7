/*
 * Runs the real first scene and the fight without a window, for tests that advance it frame by
 * frame. Construction opens the services and publishes them through a scope, then seeds the random
 * numbers, loads the text table and tuning, hooks up the recorders and steps into the fight; a
 * failure reported on the way is thrown. From then on each tick may append log lines and game
 * states, which the query methods search. Teardown undoes this in an order that keeps the services
 * available while the world is cleared.
 */
#include "support/FightWorld.h"

#include "platform/engine/Animator.h"
#include "platform/engine/AssetFile.h"
#include "platform/engine/InputSurface.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/services/Localization.h"
#include "scenes/SceneBuilders.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace ringside::testing {

namespace {

std::string MakeTempFolder() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp replaces the X's inside this buffer, so the string
    // returned is the folder it created.
    std::string pattern =
        std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/ringside-fight-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary data folder");
    }
    return pattern;
}

} // namespace

FightWorld::FightWorld(std::uint64_t seed, std::optional<std::string> dataFolder) {
    if (!dataFolder) {
        ownFolder_ = MakeTempFolder();
        dataFolder = ownFolder_;
    }
    auto check = [](const std::string& error) {
        if (!error.empty()) {
            throw std::runtime_error(error);
        }
    };
    check(settings_.Load(dataFolder));
    check(social_.Configure(settings_));
    check(preferences_.Open(settings_.DataFolder()));
    check(store_.Open(settings_));
    services_ = {&settings_, &store_, &preferences_, &social_};
    servicesScope_.emplace(services_);

    // Seeded before any scene is built, so random draws made during loading repeat for the same
    // seed.
    Random::SetSeed(seed);
    if (std::string error =
            Localization::Instance().LoadTable(AssetFile::AssetsFolder() + "/localization.json");
        !error.empty()) {
        throw std::runtime_error(error);
    }
    if (std::string error = FightSceneTuning::Load("scenes/fight.json", tuning_); !error.empty()) {
        throw std::runtime_error(error);
    }
    // Added before the first scene loads, so log lines from the start-up frames are recorded too.
    sink_ = Log::AddSink([this](const LogLine& line) {
        lines_.push_back({world_.Clock().Frame, world_.Time(), line.Message});
    });
    stateToken_ =
        GameController::OnGameStateChanged.Add([this](GameState state) { states_.push_back(state); });
    // As the app does: each frame's changes are saved at its end.
    world_.FrameEnded.Add([this] {
        store_.Flush();
        preferences_.Flush();
    });
    RegisterScenes(world_, tuning_);
    world_.LoadFirstScene("FirstScene");
    // Frame 1 runs the first scene and loads the fight; frame 2 starts it.
    Step(2);
}

FightWorld::~FightWorld() {
    GameController::OnGameStateChanged.Remove(stateToken_);
    // Cleared while the log sink, services and store are still up, since scene objects may use
    // them as they go.
    world_.Clear();
    Log::RemoveSink(sink_);
    servicesScope_.reset();
    store_.Close();
    if (!ownFolder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(ownFolder_, ec);
    }
}

void FightWorld::FreezeAnimations() {
    for (Animator* animator : world_.FindComponents<Animator>()) {
        animator->SetController(nullptr);
    }
}

void FightWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        world_.Tick(1.0 / 60.0);
    }
}

void FightWorld::TapObject(const std::string& name) {
    SceneObject* object = world_.Find(name);
    if (!object || !object->GetComponent<InputSurface>()) {
        throw std::runtime_error("no input surface named " + name);
    }
    const Vector2 at = object->GetComponent<InputSurface>()->ScreenCenter();
    world_.GetInput().Queue(PointerAction::Press, at);
    world_.GetInput().Queue(PointerAction::Release, at);
}

std::uint64_t FightWorld::FrameOf(const std::string& text, std::uint64_t fromFrame) const {
    for (const Line& line : lines_) {
        // The start frame itself is excluded: with matches on frames 5 and 9, passing 5 returns 9.
        if (line.Frame > fromFrame && line.Text == text) {
            return line.Frame;
        }
    }
    return 0;
}

int FightWorld::Count(const std::string& text) const {
    int n = 0;
    for (const Line& line : lines_) {
        // Counts whole-line matches since construction, start-up frames included.
        n += line.Text == text ? 1 : 0;
    }
    return n;
}

} // namespace ringside::testing
