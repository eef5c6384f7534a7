#pragma once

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
//
// The file holds two slots of equal size, each a complete copy of the map with a write number;
// the higher number is current. While the map fits one 512-byte sector, a write re-encrypts it
// into the older slot in place and flushes the file: one flush, no rename, and because a sector
// is written whole or not at all (what disks and flash translation layers provide), a crash
// leaves the other slot holding the previous state. A larger map is written as a whole new file
// through a temporary file and a rename. Both slots must pass their check and carry consecutive
// numbers, so any change to the file is detected; such a file is moved aside and the store
// starts empty.
class TamperStore {
public:
    TamperStore() = default;
    ~TamperStore();
    TamperStore(const TamperStore&) = delete;
    TamperStore& operator=(const TamperStore&) = delete;

    // Returns an empty text on success, otherwise a fatal start-up error naming the path (an
    // unreadable or malformed key, an unwritable data folder); the store file is left untouched
    // then. A store file that fails its check is not an error: it is moved aside and logged.
    std::string Open(const Settings& settings);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }

    // An absent key, or one holding another type, reads as 0, empty or false.
    std::int32_t GetInt(std::string_view key) const;
    std::string GetText(std::string_view key) const;
    bool GetFlag(std::string_view key) const;

    // Each write is durable when it returns true. On false (the store is closed, the key is
    // longer than 255 bytes or the text longer than 65535, the disk failed) an error is logged
    // and the store keeps the value in memory, so the next successful write persists it.
    bool SetInt(std::string_view key, std::int32_t value);
    bool SetText(std::string_view key, std::string_view value);
    bool SetFlag(std::string_view key, bool value);
    bool DeleteAll();

    static constexpr const char* FileName = "progress.store";
    static constexpr const char* KeyFileName = "store.key";
    static constexpr const char* KeySetting = "store_key";

private:
    using Value = std::variant<std::int32_t, std::string, bool>;
    using Map = std::map<std::string, Value, std::less<>>;

    template <class T> bool Set(std::string_view key, T value);
    std::string LoadKey(const Settings& settings);
    std::string CreateKeyFile(const std::string& keyPath);
    std::string ReadKeyFile(const std::string& keyPath);
    // Empty when the file is a valid store, else why not.
    std::string Decode(const std::string& file);
    bool DecodeSlot(const unsigned char* slot, std::size_t slotSize, unsigned index, Map& into,
                    std::uint64_t& number, std::string& reason);
    void EncodeSlot(unsigned char* slot, std::size_t slotSize, unsigned index, std::uint64_t number);
    std::size_t PayloadSize() const;
    bool Persist();
    std::string WriteWholeFile(std::size_t slotSize);

    std::string path_;
    int fd_ = -1;
    std::array<unsigned char, 32> key_{};
    Map values_;
    std::uint64_t number_ = 0; // write number of the current slot
    std::size_t slotSize_ = 0; // bytes per slot of the file on disk
    bool dirty_ = false;       // memory holds changes a failed write did not store
    std::vector<unsigned char> plain_;
    std::vector<unsigned char> slot_;
};

} // namespace ringside
