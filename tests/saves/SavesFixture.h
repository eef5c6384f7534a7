#pragma once

#include "platform/engine/World.h"
#include "platform/services/Settings.h"
#include "platform/services/SocialNetwork.h"
#include "platform/services/TamperStore.h"
#include "saves/GameServices.h"
#include "saves/PlayerSaves.h"
#include "services/ServiceTestSupport.h"

#include <functional>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

namespace ringside::savestest {

// A store on a fresh data folder, the social network, and a world whose first scene holds only
// the save store. Worlds can be rebuilt on the same store to see what a new start loads.
class SavesTest : public ::testing::Test {
protected:
    using Setup = std::function<void(PlayerSaves&)>;

    void SetUp() override {
        ASSERT_EQ(settings_.Load(folder_.Path()), "");
        ASSERT_EQ(social_.Configure(settings_), "");
        ASSERT_EQ(store_.Open(settings_), "");
        scope_.emplace(services_);
    }
    void TearDown() override {
        world_.reset();
        PlayerSaves::OnMusicEnableChanged.Clear();
        PlayerSaves::OnSoundsEnableChanged.Clear();
        PlayerSaves::OnVibrationEnableChanged.Clear();
    }

    // A new world (the old one is torn down) whose first scene creates the save store, with
    // `setup` applied to its fields before its creation hook runs.
    PlayerSaves& Start(Setup setup = {}) {
        world_.reset();
        world_ = std::make_unique<World>();
        world_->FrameEnded.Add([this] { store_.Flush(); }); // as the app saves at every frame's end
        world_->RegisterScene("FirstScene", [setup](World& w) {
            auto* saves = w.CreateObject("PlayerSaves")->AddComponent<PlayerSaves>();
            if (setup) {
                setup(*saves);
            }
        });
        world_->LoadFirstScene("FirstScene");
        return *PlayerSaves::Instance;
    }

    World& GetWorld() { return *world_; }

    // What a fresh start would read from disk once the current frame has ended (the app saves
    // every frame's changes at its end).
    std::unique_ptr<TamperStore> Reopened() {
        store_.Flush();
        auto store = std::make_unique<TamperStore>();
        EXPECT_EQ(store->Open(settings_), "");
        return store;
    }

    servicetest::TempFolder folder_;
    servicetest::LogCapture log_;
    Settings settings_;
    TamperStore store_;
    SocialNetwork social_;
    GameServices services_{&settings_, &store_, nullptr, &social_};
    std::optional<GameServices::Scope> scope_;
    std::unique_ptr<World> world_;
};

inline std::string Key(SaveEnums key) {
    return std::string(ToKey(key));
}

} // namespace ringside::savestest
