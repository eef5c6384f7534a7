/*
 * Feeds the state of a run into one BLAKE2b hash and returns it as hexadecimal text. Digest wraps
 * libsodium's streaming hash, and StateHash::Of decides what goes in and in which order. Values
 * enter without names, so their order and the width of their types are part of the result: moving,
 * adding or retyping a single Add changes the digests, and they no longer compare with earlier
 * ones.
 */
#include "app/StateHash.h"

#include "core/GameController.h"
#include "core/GameEnums.h"
#include "core/HpBarController.h"
#include "fighters/FighterController.h"
#include "platform/engine/Random.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/World.h"
#include "platform/services/DurableFile.h"
#include "platform/services/PlainPreferences.h"
#include "platform/services/TamperStore.h"
#include "saves/PlayerSaves.h"

#include <sodium.h>

#include <array>
#include <cstring>
#include <type_traits>

namespace ringside {
namespace {

class Digest {
public:
    // No key is given, so equal input yields an equal digest in any process.
    Digest() { crypto_generichash_init(&state_, nullptr, 0, crypto_generichash_BYTES); }

    // Hashes the bytes as they lie in memory, so the same number as a 4-byte and as an 8-byte
    // integer gives different digests. The assertion keeps out structs, whose padding bytes could
    // differ between equal values.
    template <typename T> void Add(T value) {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        crypto_generichash_update(&state_, bytes, sizeof bytes);
    }
    // The length goes in first to mark where a text ends: without it "ab" then "c" would hash the
    // same as "a" then "bc".
    void Add(const std::string& text) {
        Add(text.size());
        crypto_generichash_update(&state_, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    }
    void Add(const Vector3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }

    // Finishes the hash, so it is called once, after the last Add. The buffer has one extra
    // character for the terminating zero that sodium_bin2hex writes, and pop_back removes it: 32
    // bytes need 65 characters and leave 64.
    std::string Hex() {
        std::array<unsigned char, crypto_generichash_BYTES> out{};
        crypto_generichash_final(&state_, out.data(), out.size());
        std::string hex(out.size() * 2 + 1, '\0');
        sodium_bin2hex(hex.data(), hex.size(), out.data(), out.size());
        hex.pop_back();
        return hex;
    }

private:
    crypto_generichash_state state_;
};

// Hashed in this order, so new keys or a new order change the digest.
constexpr SaveEnums kStoredKeys[] = {
    SaveEnums::FirstEnter,   SaveEnums::MusicOn,      SaveEnums::SoundsOn,    SaveEnums::HealthLevel,
    SaveEnums::PowerLevel,   SaveEnums::Coins,        SaveEnums::TimeInGame,  SaveEnums::UserName,
    SaveEnums::CompanyLevel, SaveEnums::DamageRecord, SaveEnums::VibrationOn,
};

} // namespace

std::string StateHash::Of(const World& world, const TamperStore* store, const PlainPreferences* preferences) {
    Digest d;
    const FrameClock& clock = world.Clock();
    d.Add(clock.Frame);
    d.Add(clock.Time);
    d.Add(clock.UnscaledTime);
    d.Add(world.TimeScale());
    d.Add(world.PhysicsStep());
    d.Add(Random::State());
    d.Add(world.ActiveSceneName());
    d.Add(world.ObjectCount());
    if (const GameController* gc = GameController::Instance) {
        d.Add(gc->CurrentGameState);
        for (const HpBarController* hp : {gc->PlayerHP, gc->EnemyHP}) {
            // A missing bar adds -1, which keeps it apart from a bar that stands at 0.
            d.Add(hp ? hp->CurrentHP : -1);
        }
        for (const FighterController* f : {gc->PlayerFighter, gc->EnemyFighter}) {
            if (f == nullptr) {
                continue;
            }
            // Positions are added in list order, so that order must be the same in equal runs.
            for (const Renderer* part : f->AllSkinnedMeshes) {
                d.Add(part->Object().GetTransform().WorldPosition());
            }
        }
    }
    if (const PlayerSaves* saves = PlayerSaves::Instance) {
        const UserInfo& info = saves->CurrentUserInfo;
        // Get supplies the plain number. Hashing the bytes of an ObscuredInt would bring its mask
        // into the digest.
        for (const ObscuredInt* value : {&info.HealthLevel, &info.PowerLevel, &info.Coins, &info.TimeInGame,
                                         &info.CompanyLevel, &info.DamageRecord}) {
            d.Add(value->Get());
        }
        d.Add(info.UserName.Get());
        d.Add(saves->IsMusicOn);
        d.Add(saves->IsSoundsOn);
        d.Add(saves->IsVibrationsOn);
    }
    if (store != nullptr) {
        for (SaveEnums key : kStoredKeys) {
            // Each key is read in all three forms, so the list above needs no note of which type a
            // key holds.
            const std::string name(ToKey(key));
            d.Add(store->GetInt(name));
            d.Add(store->GetText(name));
            d.Add(store->GetFlag(name));
        }
    }
    if (preferences != nullptr && preferences->IsOpen()) {
        std::string text, error;
        // Takes the text from the file at that path, so the digest covers what is on disk.
        DurableFile::Read(preferences->Path(), text, error);
        d.Add(text);
    }
    return d.Hex();
}

} // namespace ringside
