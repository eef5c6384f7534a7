/*
 * Keeps the player's progress and settings in memory and mirrors changes to the store. OnCreate
 * takes the services, settles which instance is current, optionally clears the store, then loads.
 * Numeric changes run through SetParameter, which finds the field, updates it, stores it and
 * counts the change; ChangeParameter only computes a sum first. The switch methods flip a flag,
 * store it and raise a static event that the interface follows. Without a store the values live in
 * memory only.
 */
#include "saves/PlayerSaves.h"

#include "core/HpBarController.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/services/Localization.h"
#include "platform/services/SocialNetwork.h"
#include "platform/services/TamperStore.h"
#include "progression/ProgressionBridge.h"
#include "saves/GameServices.h"

namespace ringside {

PlayerSaves* PlayerSaves::Instance = nullptr;
// Static, so a listener can subscribe whether or not an instance exists yet.
Event<bool> PlayerSaves::OnSoundsEnableChanged;
Event<bool> PlayerSaves::OnMusicEnableChanged;
Event<bool> PlayerSaves::OnVibrationEnableChanged;

namespace {

constexpr int TargetFrameRate = 60;

// Wrapping, as the hardware does: a huge reward must not be undefined behaviour.
std::int32_t Add(std::int32_t a, std::int32_t b) {
    // The sum is taken unsigned because signed overflow is undefined: 2147483647 plus 1 gives
    // -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

} // namespace

void PlayerSaves::OnCreate() {
    if (GameServices* services = GameServices::Current()) {
        // Taken before anything else, since both the clearing and the loading below go through
        // store_.
        store_ = services->Store;
        social_ = services->Social;
    }

    GetWorld().KeepAcrossLoads(&Object());
    // The first instance to get here stays current, and it alone starts the social network.
    if (Instance == nullptr) {
        Instance = this;
        if (social_ != nullptr) {
            if (social_->IsInitialized()) {
                social_->ActivateApp();
            } else {
                social_->Init(
                    GetWorld(), [this] { InitCallback(); }, [this](bool shown) { OnHideUnity(shown); }, this);
            }
        }
    } else if (Instance != this) {
        GetWorld().Destroy(&Object());
    }

    // These run for a duplicate too, while its object waits for destruction.
    if (ClearPrefs && store_ != nullptr) {
        // Must precede the load, so that the FirstEnter flag reads as absent and the first-run
        // settings are written again.
        store_->DeleteAll();
    }
    if (!DoNotGetLocalSavesOnStart) {
        GetLocalSaves();
    }
}

void PlayerSaves::OnDestroy() {
    // A duplicate being destroyed must leave the pointer to the surviving instance alone.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void PlayerSaves::InitCallback() {
    // The callback carries no result, so success is read from the service itself.
    if (social_ != nullptr && social_->IsInitialized()) {
        social_->ActivateApp();
    } else {
        Log::Warning("Failed to initialise the social network");
    }
}

void PlayerSaves::OnHideUnity(bool) {}

void PlayerSaves::GetLocalSaves() {
    GetWorld().SetTargetFrameRate(TargetFrameRate);
    Localization::Instance().SetLanguage("English");
    if (store_ == nullptr) {
        Log::Warning("PlayerSaves: no progress store is open; progress will not be kept");
    }
    // Without a store every key reads as absent.
    auto getFlag = [this](SaveEnums key) { return store_ != nullptr && store_->GetFlag(ToKey(key)); };
    auto getInt = [this](SaveEnums key) { return store_ != nullptr ? store_->GetInt(ToKey(key)) : 0; };

    if (!getFlag(SaveEnums::FirstEnter)) {
        // Runs before the settings are read, so a new store already holds true for all three when
        // they are loaded below.
        FirstEnter();
    }
    IsMusicOn = getFlag(SaveEnums::MusicOn);
    IsSoundsOn = getFlag(SaveEnums::SoundsOn);
    IsVibrationsOn = getFlag(SaveEnums::VibrationOn);

    UserInfo& info = CurrentUserInfo;
    info.Coins = getInt(SaveEnums::Coins);
    info.HealthLevel = getInt(SaveEnums::HealthLevel);
    info.PowerLevel = getInt(SaveEnums::PowerLevel);
    info.TimeInGame = getInt(SaveEnums::TimeInGame);
    info.UserName = store_ != nullptr ? store_->GetText(ToKey(SaveEnums::UserName)) : std::string();
    info.CompanyLevel = getInt(SaveEnums::CompanyLevel);
    info.DamageRecord = getInt(SaveEnums::DamageRecord);

    // In memory only: the raised levels reach the store with their first change.
    if (info.HealthLevel <= 0) {
        info.HealthLevel = 1;
    }
    if (info.PowerLevel <= 0) {
        info.PowerLevel = 1;
    }
    if (info.CompanyLevel <= 0) {
        info.CompanyLevel = 1;
    }
}

void PlayerSaves::FirstEnter() {
    StoreFlag(SaveEnums::FirstEnter, true);
    StoreFlag(SaveEnums::MusicOn, true);
    StoreFlag(SaveEnums::SoundsOn, true);
    StoreFlag(SaveEnums::VibrationOn, true);
}

// The single mapping from a parameter to its numeric field. A parameter missing here, such as
// TimeInGame, makes SetParameter store no value, though the call is still counted.
ObscuredInt* PlayerSaves::FieldOf(SaveEnums parameter) {
    switch (parameter) {
    case SaveEnums::HealthLevel:
        return &CurrentUserInfo.HealthLevel;
    case SaveEnums::PowerLevel:
        return &CurrentUserInfo.PowerLevel;
    case SaveEnums::Coins:
        return &CurrentUserInfo.Coins;
    case SaveEnums::CompanyLevel:
        return &CurrentUserInfo.CompanyLevel;
    case SaveEnums::DamageRecord:
        return &CurrentUserInfo.DamageRecord;
    default:
        return nullptr;
    }
}

void PlayerSaves::SetParameter(SaveEnums _parameter, std::int32_t _addVal) {
    if (ObscuredInt* field = FieldOf(_parameter)) {
        *field = _addVal;
        Store(_parameter, *field);
        // The field already holds the new level when the bar is reset. With no bridge or bar
        // present, the level is changed and stored all the same.
        if (_parameter == SaveEnums::HealthLevel && ProgressionBridge::Instance != nullptr &&
            ProgressionBridge::Instance->PlayerHP != nullptr) {
            // The bar's maximum follows the new level.
            ProgressionBridge::Instance->PlayerHP->Reset();
        }
    }
    CountChange();
}

void PlayerSaves::ChangeParameter(SaveEnums _parameter, std::int32_t _addVal) {
    const ObscuredInt* field = FieldOf(_parameter);
    // With Coins at 50, a change of -20 passes 30 on to SetParameter. A parameter without a field
    // passes the bare amount, which SetParameter then ignores.
    SetParameter(_parameter, field != nullptr ? Add(*field, _addVal) : _addVal);
}

void PlayerSaves::CountChange() {
    // Counts calls, not seconds: two SetParameter calls take 7 to 9. It writes directly because
    // FieldOf has no entry for this key.
    CurrentUserInfo.TimeInGame = Add(CurrentUserInfo.TimeInGame, 1);
    Store(SaveEnums::TimeInGame, CurrentUserInfo.TimeInGame);
}

void PlayerSaves::Store(SaveEnums key, std::int32_t value) {
    // A failed write is logged by the store, which keeps the value for its next write.
    if (store_ != nullptr) {
        store_->SetInt(ToKey(key), value);
    }
}

void PlayerSaves::StoreFlag(SaveEnums key, bool value) {
    if (store_ != nullptr) {
        store_->SetFlag(ToKey(key), value);
    }
}

void PlayerSaves::SwitchMusicOnOff() {
    // Memory and store are updated before the event, so a listener that reads IsMusicOn instead of
    // its argument sees the same new value. The other two switches keep this order.
    IsMusicOn = !IsMusicOn;
    StoreFlag(SaveEnums::MusicOn, IsMusicOn);
    OnMusicEnableChanged.Raise(IsMusicOn);
}

void PlayerSaves::SwitchSoundsOnOff() {
    IsSoundsOn = !IsSoundsOn;
    StoreFlag(SaveEnums::SoundsOn, IsSoundsOn);
    OnSoundsEnableChanged.Raise(IsSoundsOn);
}

void PlayerSaves::SwitchVibrationOnOff() {
    IsVibrationsOn = !IsVibrationsOn;
    StoreFlag(SaveEnums::VibrationOn, IsVibrationsOn);
    OnVibrationEnableChanged.Raise(IsVibrationsOn);
}

} // namespace ringside
