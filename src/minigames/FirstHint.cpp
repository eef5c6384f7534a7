/*
 * Keeps a how-to-play label visible until the player first finishes the game with Good or Perfect.
 * Creation reads the stored flag, and a handler on the game's finish event sets and stores it;
 * both then call Refresh.
 */
#include "minigames/FirstHint.h"

#include "minigames/MiniGameBase.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TextLabel.h"
#include "platform/services/PlainPreferences.h"
#include "saves/GameServices.h"

namespace ringside {

void FirstHint::OnCreate() {
    if (GameServices* services = GameServices::Current()) {
        preferences_ = services->Preferences;
    }
    // Without a preferences service the hint starts unlearned, and a good result hides it for this
    // object's lifetime only.
    learned_ = preferences_ != nullptr && preferences_->GetInt(PreferenceKey, 0) == 1;
    if (Game) {
        Game->OnFinished.Add(
            [this](MiniGameResults result) {
                if (learned_ || (result != MiniGameResults::Good && result != MiniGameResults::Perfect)) {
                    return;
                }
                learned_ = true;
                if (preferences_ != nullptr) {
                    preferences_->SetInt(PreferenceKey, 1);
                }
                Refresh();
            },
            this);
    }
    Refresh();
}

bool FirstHint::Learned() const {
    return learned_;
}

void FirstHint::Refresh() {
    if (Label) {
        Label->Object().SetShown(!learned_);
    }
}

} // namespace ringside
