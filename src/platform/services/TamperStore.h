#pragma once

#include "platform/services/StorePayload.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ringside {

class Settings;

// The player's progress: a small map of key → 32-bit integer, text or flag, kept in
// <data folder>/progress.store, encrypted and authenticated (XChaCha20-Poly1305) under the store
// key. The key is the setting store_key (64 hexadecimal digits, i.e. 32 bytes; see Settings for
// its environment override) or else <data folder>/store.key, generated on first run, owner-only.
// Each slot's header carries a key identifier (a keyed hash of the key, not the key), so a store
// written with another key is told apart from a damaged one and is never replaced.
//
// The file holds two slots of equal size (whole 512-byte sectors), each a complete copy of the map
// with a write number; the higher number is current. Changes are made in memory and saved together
// by Flush, which the game calls at the end of every frame that changed something: a save encrypts
// the map into the older slot in place and flushes the file's data once (fdatasync): one flush per
// save, no rename. A crash
// during a save can tear only that slot, and the other still holds the previous save. The
// trade-off: a torn slot and a slot edited by hand look alike, so when a slot fails its check the
// store uses the newest valid one, reports the event (log, stderr, the notice in the game) and the
// next save repairs the file; an edit of one slot therefore rolls progress back by one save
// instead of being refused. Each slot's header names its format, index and size, so every slot is
// found and checked on its own, wherever it lies: swapped, doubled or spliced copies and bytes
// appended to the file still open with their newest valid copy, and such a file is rewritten whole
// by the next save. Only when no slot is valid is the file moved aside and the store started
// empty. When the map outgrows the slots the file is rewritten whole with larger ones (temporary
// file, flush, rename, flush of the folder).
//
// A progress.store that is a symbolic link is used only when its target is a store or does not
// exist yet; a link to any other file stops start-up and touches nothing.
class TamperStore {
public:
    TamperStore() = default;
    ~TamperStore();
    TamperStore(const TamperStore&) = delete;
    TamperStore& operator=(const TamperStore&) = delete;

    // Returns an empty text on success, otherwise a fatal start-up error naming the path and the fix
    // (an unreadable, malformed or not private key, a key file missing beside an existing store, a
    // store written with another key, an unwritable or full data folder); the store file is left
    // untouched then. A damaged store is not an error: it is moved aside and reported (SaveAlerts).
    // A symbolic link at the store's path is followed once here, and saves update its target.
    std::string Open(const Settings& settings);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }

    // An absent key, or one holding another type, reads as 0, empty or false.
    std::int32_t GetInt(std::string_view key) const;
    std::string GetText(std::string_view key) const;
    bool GetFlag(std::string_view key) const;

    // A change is made in memory at once (reads see it) and reaches the disk with the next Flush.
    // False when it is refused, with an error logged: the store is closed, the key is longer than
    // 255 bytes or the text longer than 65535.
    bool SetInt(std::string_view key, std::int32_t value);
    bool SetText(std::string_view key, std::string_view value);
    bool SetFlag(std::string_view key, bool value);
    bool DeleteAll();

    // Saves every change made since the last flush at once, durable when it returns (one flush of
    // the file); nothing is written when nothing changed. A save that fails raises its alert
    // (SaveAlerts) and keeps the changes in memory; the next flush after another change writes
    // them all. False while memory holds changes the disk does not. Close and the destructor flush.
    bool Flush();

    // Memory holds changes the disk does not: not flushed yet, or kept by a failed save.
    bool HasUnsavedChanges() const { return pending_ || dirty_; }

    static constexpr const char* FileName = "progress.store";
    static constexpr const char* KeyFileName = "store.key";
    static constexpr const char* KeySetting = "store_key";

private:
    using Value = StorePayload::Value;
    using Map = StorePayload::Map;

    // What reading the file found.
    struct Decoded {
        enum Outcome { Valid, Recovered, ForeignKey, Damaged } Result = Damaged;
        std::string Reason;       // why a slot or the file failed
        bool OldFormat = false;   // the copy used is of the first format, without a key identifier
        std::size_t SlotSize = 0; // bytes of the copy used
        bool InPlace = false;     // the file is two slots of that size, the copy used in its own
    };

    template <class T> bool Set(std::string_view key, T value);
    std::string LoadKey(const Settings& settings, bool storeExists);
    std::string CreateKeyFile(const std::string& keyPath);
    Decoded Decode(const std::string& file);
    bool DecodeSlot(const unsigned char* slot, std::size_t slotSize, unsigned index, unsigned char version,
                    Map& into, std::uint64_t& number, std::string& reason);
    void EncodeSlot(unsigned char* slot, std::size_t slotSize, unsigned index, std::uint64_t number);
    std::size_t PayloadSize() const;
    bool Persist();
    std::string WriteWholeFile(std::size_t slotSize, int* failedErrno = nullptr);

    std::string path_;
    int fd_ = -1;
    std::array<unsigned char, 32> key_{};
    std::array<unsigned char, 16> keyId_{};
    std::string keySource_; // the key file or setting, for messages
    Map values_;
    std::uint64_t number_ = 0; // write number of the current slot
    std::size_t slotSize_ = 0; // bytes per slot of the file on disk; 0: the next save rewrites it whole
    bool dirty_ = false;       // memory holds changes a failed write did not store
    bool pending_ = false;     // changes made since the last flush
    std::vector<unsigned char> plain_;
    std::vector<unsigned char> slot_;
};

} // namespace ringside
