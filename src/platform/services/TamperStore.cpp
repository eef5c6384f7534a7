/*
 * Keeps typed values in memory and in one encrypted file of two equal slots, each a complete copy
 * carrying a save number. Open resolves the path, obtains the key through LoadKey and lets Decode
 * take the newest copy that authenticates; a store with no valid copy is moved aside and begun
 * again empty, while one of another key is left as it is. The setters and DeleteAll only change
 * values_ and mark pending_; Flush, which Close also runs, hands over to Persist. Persist encodes
 * the values into the older slot, or replaces the whole file when the slots must grow, so a save
 * cut off midway leaves the previous one readable.
 */
#include "platform/services/TamperStore.h"

#include "platform/engine/Log.h"
#include "platform/services/DurableFile.h"
#include "platform/services/LittleEndian.h"
#include "platform/services/SaveAlerts.h"
#include "platform/services/Settings.h"
#include "platform/services/StorePayload.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <fmt/format.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ringside {
namespace {

// Slot sizes are whole multiples of this, so a slot can only start at a multiple of 512 bytes; the
// scans for slot headers step by it.
constexpr std::size_t Sector = 512;
constexpr std::size_t HeaderBytes = 32;    // format 2: magic, version, slot, size, key identifier
constexpr std::size_t OldHeaderBytes = 16; // format 1: no key identifier
constexpr std::size_t KeyIdBytes = 16;
constexpr std::size_t NonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t TagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr std::size_t NumberBytes = 8;
constexpr std::size_t LengthBytes = 4;
// 32 + 24 + 16 + 8 + 4 = 84 bytes, so a slot of one sector has room for 512 - 84 = 428 bytes of
// entries.
constexpr std::size_t SlotOverhead = HeaderBytes + NonceBytes + TagBytes + NumberBytes + LengthBytes;
// 4 MiB, or 8192 sectors. ReadSlotHeader rejects a larger size and Persist refuses to write one,
// so the two limits must stay the same.
constexpr std::size_t MaxSlotBytes = 4u << 20;
// The payload stores a key's length in one byte and a text's length in two, which sets this limit
// and the next; Set enforces both before a value gets into values_.
constexpr std::size_t MaxKeyBytes = 255;
constexpr std::size_t MaxTextBytes = 65535;
constexpr std::size_t KeyHexDigits = 64;
// Leaves room for white space around the 64 digits while bounding what is read from a file that is
// not a key file.
constexpr std::size_t MaxKeyFileBytes = 256;

// The header is the associated data of its slot: it ties the ciphertext to this kind of file, its
// format version, its slot, the slot size and the key, so nothing else that shares the key
// authenticates, and a store of another key is recognised before any decryption.
constexpr std::array<unsigned char, 8> Magic = {'R', 'S', 'P', 'R', 'O', 'G', 'R', 'S'};
constexpr unsigned char FormatVersion = 2;
constexpr unsigned char OldFormatVersion = 1;
// Hashed with the key to give the identifier in each header. Changing this text would change the
// identifiers, and existing stores would then be taken for those of another key.
constexpr std::string_view KeyIdContext = "ringside progress store key identifier";

std::size_t HeaderBytesOf(unsigned char version) {
    return version == OldFormatVersion ? OldHeaderBytes : HeaderBytes;
}

// The encrypted part of a slot without its tag: 512 - 32 - 24 - 16 = 440 bytes for one sector in
// format 2, and 456 in format 1 with its shorter header. The save number and the payload length
// take the first 12 of them.
std::size_t PlainBytes(std::size_t slotSize, unsigned char version = FormatVersion) {
    return slotSize - HeaderBytesOf(version) - NonceBytes - TagBytes;
}

// Fills in the magic, then the version at byte 8, the slot index at byte 9, two zero bytes and the
// size in sectors at byte 12. Format 2 adds the key identifier at byte 16. DecodeSlot compares a
// stored header with this output byte for byte, so both directions share one layout.
void WriteHeader(unsigned char* header, std::size_t slotSize, unsigned index, unsigned char version,
                 const std::array<unsigned char, KeyIdBytes>& keyId) {
    std::memcpy(header, Magic.data(), Magic.size());
    header[8] = version;
    header[9] = static_cast<unsigned char>(index);
    header[10] = 0;
    header[11] = 0;
    PutLe(header + 12, slotSize / Sector, 4);
    if (version != OldFormatVersion) {
        std::memcpy(header + OldHeaderBytes, keyId.data(), KeyIdBytes);
    }
}

// What a slot's header says of it, read without the key.
struct SlotHeader {
    // CutShort means that the header is sound but names more bytes than the file still has;
    // Plausible means only that the slot fits, not that it authenticates.
    enum Kind { NotASlot, CutShort, Plausible } Status = NotASlot;
    unsigned char Version = 0;
    unsigned Index = 0;
    std::size_t Size = 0;
};

SlotHeader ReadSlotHeader(const unsigned char* at, std::size_t available) {
    SlotHeader header;
    // Asking for 32 bytes even for the 16-byte header of format 1 loses nothing, because the
    // smallest slot has 512. The two reserved bytes must be zero and the index 0 or 1.
    if (available < HeaderBytes || std::memcmp(at, Magic.data(), Magic.size()) != 0 ||
        (at[8] != FormatVersion && at[8] != OldFormatVersion) || at[9] > 1 || at[10] != 0 || at[11] != 0) {
        return header;
    }
    const std::uint64_t sectors = GetLe(at + 12, 4);
    // The count comes from the file and is not yet authenticated, so it is bounded before it is
    // used as a size: 1 to 8192 sectors.
    if (sectors == 0 || sectors > MaxSlotBytes / Sector) {
        return header;
    }
    header.Version = at[8];
    header.Index = at[9];
    header.Size = static_cast<std::size_t>(sectors) * Sector;
    header.Status = header.Size <= available ? SlotHeader::Plausible : SlotHeader::CutShort;
    return header;
}

// The file starts a store slot somewhere, whole or cut short: it is a store, if perhaps a damaged one.
bool HoldsSlotHeader(const std::string& file) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
    // The bound keeps a full header inside the file at each step, so a tail shorter than 32 bytes
    // is not looked at.
    for (std::size_t offset = 0; offset + HeaderBytes <= file.size(); offset += Sector) {
        if (ReadSlotHeader(bytes + offset, file.size() - offset).Status != SlotHeader::NotASlot) {
            return true;
        }
    }
    return false;
}

// Group or others may read the file: a key kept there is no longer the player's alone.
std::string CheckPrivate(const std::string& path, std::string_view what) {
    struct stat info {};
    // stat follows links, so the mode tested is that of the file that holds the key. Only the read
    // bits of group and others count: 0640 is refused, 0600 passes.
    if (::stat(path.c_str(), &info) != 0 || (info.st_mode & (S_IRGRP | S_IROTH)) == 0) {
        return {};
    }
    return fmt::format("{} {} is readable by other users (mode {:04o}); the store key must be private: "
                       "run chmod 600 {}",
                       what, path, info.st_mode & 07777, path);
}

// Links `from` in at `to` unless `to` exists (EEXIST then). The browser's file system has no hard
// links; there the page lets one tab at a time own the data folder, so a check and a rename do.
int LinkIntoPlace(const char* from, const char* to) {
#if defined(__EMSCRIPTEN__)
    struct stat info {};
    // lstat also finds a link whose target is gone. The check has to come first because rename
    // would replace an existing key file without complaint.
    if (::lstat(to, &info) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from, to);
#else
    return ::link(from, to);
#endif
}

// Must be called before anything else that can set errno, including the close of the descriptor
// that failed.
std::string ErrnoText() {
    return std::strerror(errno);
}

// The file's first bytes, as many as two slots of the largest size: a store never needs more, and
// whatever was appended beyond cannot exhaust memory.
std::string ReadPrefix(int fd, const std::string& path, std::string& file) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return fmt::format("cannot read progress store {}: {}", path, ErrnoText());
    }
    // The size is taken once, at most 8 MiB, and the loop then insists on that many bytes. A file
    // that grows meanwhile is read only up to this size.
    file.resize(std::min<std::uint64_t>(static_cast<std::uint64_t>(info.st_size), 2 * MaxSlotBytes));
    std::size_t done = 0;
    while (done < file.size()) {
        // pread takes its own offset and leaves the descriptor's position alone. It may return
        // fewer bytes than asked for, hence the loop; 0 bytes before the end means that the file
        // became shorter.
        const ssize_t got = ::pread(fd, file.data() + done, file.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return fmt::format("cannot read progress store {}: {}", path,
                               got < 0 ? ErrnoText() : std::string("it shrank while being read"));
        }
        done += static_cast<std::size_t>(got);
    }
    return {};
}

// Parses a key text (64 hexadecimal digits, surrounding white space ignored); returns why not.
std::string ParseKey(std::string_view text, std::array<unsigned char, 32>& key) {
    const auto first = text.find_first_not_of(" \t\r\n");
    const auto last = text.find_last_not_of(" \t\r\n");
    // A text of nothing but white space has no first character to keep; it becomes empty and is
    // reported as having 0 characters.
    text = first == std::string_view::npos ? std::string_view() : text.substr(first, last - first + 1);
    if (text.size() != KeyHexDigits) {
        return fmt::format("must be {} hexadecimal digits (32 bytes), it has {} characters", KeyHexDigits,
                           text.size());
    }
    std::size_t length = 0;
    const char* end = nullptr;
    // Given an end pointer, sodium_hex2bin can stop at a character that is not a digit and still
    // report success, so the decoded length and the end position are checked as well.
    if (sodium_hex2bin(key.data(), key.size(), text.data(), text.size(), nullptr, &length, &end) != 0 ||
        length != key.size() || end != text.data() + text.size()) {
        // Some digits may already have been decoded into the key, so it is wiped before the
        // failure is returned.
        sodium_memzero(key.data(), key.size());
        return fmt::format("must be {} hexadecimal digits (32 bytes), it holds other characters",
                           KeyHexDigits);
    }
    return {};
}

// Type and value must both match: the integer 1 does not equal a stored flag of true. Text arrives
// as a string_view but is stored as a std::string, which is why it has a branch of its own.
template <class T> bool Holds(const std::variant<std::int32_t, std::string, bool>& v, const T& value) {
    if constexpr (std::is_same_v<T, std::string_view>) {
        return std::holds_alternative<std::string>(v) && std::get<std::string>(v) == value;
    } else {
        return std::holds_alternative<T>(v) && std::get<T>(v) == value;
    }
}

} // namespace

TamperStore::~TamperStore() {
    Close();
}

void TamperStore::Close() {
    // The save must come first: Persist still needs the descriptor, the key and the values that
    // are dropped below. Its result is not used here, as Persist raises the alert for a failed
    // write itself.
    if (pending_) {
        Flush();
    }
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = -1;
    // path_ and keySource_ are not reset, which lets Open build its messages from them after
    // calling Close.
    values_.clear();
    number_ = 0;
    slotSize_ = 0;
    dirty_ = false;
    pending_ = false;
    sodium_memzero(key_.data(), key_.size());
}

// Returns an empty text on success, otherwise a message for the player. The failure paths after
// the path is resolved call Close, so neither key nor values stay behind; an alert, in contrast,
// reports a problem that Open got past.
std::string TamperStore::Open(const Settings& settings) {
    Close();
    // sodium_init returns 1 when it has already run, so only a negative result is a failure and
    // the store can be opened again.
    if (sodium_init() < 0) {
        return "the cryptography library failed to initialise";
    }
    const std::string& folder = settings.DataFolder();
    if (folder.empty()) {
        return "the progress store cannot open before the settings have loaded";
    }
    const std::string named = (std::filesystem::path(folder) / FileName).string();
    std::string error = DurableFile::ResolveWriteTarget(named, path_);
    if (!error.empty()) {
        return fmt::format("progress store: {}", error);
    }
    // Every fatal check comes before the store file is changed, so a failure leaves it untouched.
    struct stat info {};
    // path_ already has links resolved, so this describes the real file; named keeps the path
    // inside the data folder for comparison and for messages.
    const bool exists = ::stat(path_.c_str(), &info) == 0;
    const bool linked = named != path_;
    if (exists && !S_ISREG(info.st_mode)) {
        Close();
        const std::string shown = linked ? fmt::format("{} (a link to {})", named, path_) : path_;
        return fmt::format("progress store {} is not a regular file: move it away", shown);
    }
    if (exists && linked) {
        // A link's target may be any file of the player's: it is used only when it holds a store
        // (even a damaged one), never moved aside or written over otherwise.
        std::string prefix;
        // Opened for reading only, because at this point the target may still turn out to be some
        // unrelated file.
        if (const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
            error = ReadPrefix(fd, path_, prefix);
            ::close(fd);
        } else {
            error = fmt::format("cannot open progress store {}: {}", path_, ErrnoText());
        }
        if (error.empty() && !HoldsSlotHeader(prefix)) {
            error =
                fmt::format("progress store {} is a link to {}, which does not hold a progress store: point "
                            "the link at the store file, or remove the link to start with no progress",
                            named, path_);
        }
        if (!error.empty()) {
            Close();
            return error;
        }
    }
    // Only what the game's own writers leave behind goes: beside a link's target, outside the data
    // folder, a file must also start like a store.
    DurableFile::RemoveStaleTemporaries(
        path_, folder, std::string_view(reinterpret_cast<const char*>(Magic.data()), Magic.size()));
    const std::string keyPath = (std::filesystem::path(folder) / KeyFileName).string();
    DurableFile::RemoveStaleTemporaries(keyPath, folder);
    // A new store counts as 0 bytes and is raised to 1024, the two one-sector slots that
    // WriteWholeFile will create; a very large file is capped at 8 MiB.
    const std::size_t fileBytes = exists ? static_cast<std::size_t>(info.st_size) : 0;
    error =
        DurableFile::PrepareFolder(path_, std::clamp<std::size_t>(fileBytes, 2 * Sector, 2 * MaxSlotBytes));
    // A store gone from beside the key that wrote it is progress lost, not a first start.
    struct stat keyInfo {};
    // Has to be settled before LoadKey, which creates the key file when there is none and would
    // make a first start look like a lost store. With the key in the settings, the file says
    // nothing about an earlier store.
    const bool lostBesideKey =
        !exists && !settings.Get(KeySetting) && ::lstat(keyPath.c_str(), &keyInfo) == 0;
    if (error.empty()) {
        error = LoadKey(settings, exists);
    }
    if (!error.empty()) {
        Close();
        return error;
    }

    // Opened for writing as well, since on success the descriptor stays in fd_ and later saves
    // write through it.
    const int fd = exists ? ::open(path_.c_str(), O_RDWR | O_CLOEXEC) : -1;
    if (fd < 0) {
        // A file that vanished between stat and open gives ENOENT and is handled like one that was
        // never there. When exists is false, errno is not looked at, as no open was tried.
        if (exists && errno != ENOENT) {
            error = fmt::format("cannot open progress store {}: {}", path_, ErrnoText());
            Close();
            return error;
        }
        // values_ is empty and number_ is 0 here, so this writes saves 1 and 2 in a file of 1024
        // bytes.
        error = WriteWholeFile(Sector);
        if (!error.empty()) {
            Close();
            return error;
        }
        // Raised only once the empty store is on disk, because the message says that the game has
        // started with it.
        if (lostBesideKey) {
            SaveAlerts::Raise(
                {SaveAlertKind::Missing,
                 path_,
                 {},
                 0,
                 fmt::format("progress store {} is missing, though its store key file {} is there; "
                             "started with an empty store",
                             path_, keyPath)});
        }
        return {};
    }

    std::string file;
    // fd_ does not own the descriptor yet, so Close would not shut it; each path that gives up
    // from here on closes fd itself.
    error = ReadPrefix(fd, path_, file);
    if (!error.empty()) {
        ::close(fd);
        Close();
        return error;
    }

    // Decode sets values_ and number_ only when it found a valid copy, so the other outcomes leave
    // them as Close did.
    const Decoded decoded = Decode(file);
    switch (decoded.Result) {
    // The file is neither moved nor written, so it opens again once its key is back.
    case Decoded::ForeignKey:
        ::close(fd);
        error = fmt::format("progress store {} does not open with the store key of {}: {}. Put back the key "
                            "it was written with, or move {} away to start with no progress",
                            path_, keySource_, decoded.Reason, path_);
        Close();
        return error;
    // One usable copy was found, so after the alert this goes on exactly like a valid store.
    case Decoded::Recovered:
        SaveAlerts::Raise(
            {SaveAlertKind::Recovered,
             path_,
             {},
             0,
             decoded.InPlace
                 ? fmt::format("progress store {} has one damaged copy ({}); using the other, which "
                               "holds the last save or the one before it; the next save repairs the file",
                               path_, decoded.Reason)
                 : fmt::format("progress store {} is damaged ({}); using its newest valid copy, which "
                               "holds the last save or the one before it; the next save repairs the file",
                               path_, decoded.Reason)});
        [[fallthrough]];
    case Decoded::Valid:
        // From here on Close shuts the descriptor. The 0 that slotSize_ gets when the copies are
        // not in place is smaller than any size Persist computes, which is what sends the next
        // save through WriteWholeFile.
        fd_ = fd;
        // A file that is not two slots of this size in place is rewritten whole by the next save.
        slotSize_ = decoded.InPlace ? decoded.SlotSize : 0;
        if (decoded.OldFormat) {
            // Rewritten whole, so both slots carry the key identifier from now on.
            error = WriteWholeFile(decoded.SlotSize);
            if (!error.empty()) {
                Close();
                return fmt::format("progress store {}: cannot rewrite it in the current format: {}", path_,
                                   error);
            }
            Log::Info(fmt::format("progress store {}: rewritten in file format {}", path_, FormatVersion));
        }
        return {};
    case Decoded::Damaged:
        break;
    }

    ::close(fd);
    std::string movedTo;
    // The damaged file must be out of the way before the empty store is written to the same path.
    // If it cannot be moved, Open fails and leaves it there instead of replacing it.
    error = DurableFile::MoveAside(path_, movedTo);
    if (!error.empty()) {
        error = fmt::format("progress store {} failed its check ({}) and could not be moved aside: {}", path_,
                            decoded.Reason, error);
        Close();
        return error;
    }
    SaveAlerts::Raise(
        {SaveAlertKind::MovedAside, path_, movedTo, 0,
         fmt::format("progress store {} failed its check ({}); moved it aside as {} and started "
                     "with an empty store",
                     path_, decoded.Reason, movedTo)});
    values_.clear();
    number_ = 0;
    error = WriteWholeFile(Sector);
    if (!error.empty()) {
        Close();
    }
    return error;
}

// Fills key_ and keyId_ from the setting if there is one, otherwise from the key file, which is
// created only when no store exists yet. Returns an empty text or the reason for failing;
// keySource_ records where the key came from, for messages.
std::string TamperStore::LoadKey(const Settings& settings, bool storeExists) {
    std::string reason;
    if (const auto text = settings.Get(KeySetting)) {
        keySource_ = settings.SourceOf(KeySetting);
        // Only a setting that came from a file has permissions to check; for others FileOf gives
        // an empty text.
        if (const std::string file = settings.FileOf(KeySetting); !file.empty()) {
            if (std::string error = CheckPrivate(file, "settings file"); !error.empty()) {
                return error;
            }
        }
        reason = ParseKey(*text, key_);
        if (!reason.empty()) {
            return fmt::format("{}: the store key {}", keySource_, reason);
        }
    } else {
        const std::string keyPath = (std::filesystem::path(settings.DataFolder()) / KeyFileName).string();
        keySource_ = keyPath;
        std::string contents;
        std::string error;
        switch (DurableFile::Read(keyPath, contents, error, MaxKeyFileBytes)) {
        case DurableFile::ReadStatus::Missing:
            if (storeExists) {
                // A new key would make the progress unreadable: the player must choose.
                return fmt::format(
                    "progress store {} exists but its store key file {} is missing: put back the "
                    "key file it was written with, or move {} away to start with no progress",
                    path_, keyPath, path_);
            }
            // Errors from CreateKeyFile already name the file, so the prefix is added only in the
            // branch that parses an existing one.
            reason = CreateKeyFile(keyPath);
            break;
        case DurableFile::ReadStatus::Failed:
            return fmt::format("store key file: {}", error);
        case DurableFile::ReadStatus::Ok:
            // Checked before the text is parsed, so a key that others can read does not reach
            // key_. The text just read is wiped on both ways out.
            if (error = CheckPrivate(keyPath, "store key file"); !error.empty()) {
                sodium_memzero(contents.data(), contents.size());
                return error;
            }
            reason = ParseKey(contents, key_);
            sodium_memzero(contents.data(), contents.size());
            if (!reason.empty()) {
                reason = fmt::format("store key file {} {}", keyPath, reason);
            }
            break;
        }
        if (!reason.empty()) {
            return reason;
        }
    }
    // A 16-byte hash keyed with the store key: the same key always gives the same identifier, so a
    // header can name its key without holding it.
    crypto_generichash(keyId_.data(), keyId_.size(),
                       reinterpret_cast<const unsigned char*>(KeyIdContext.data()), KeyIdContext.size(),
                       key_.data(), key_.size());
    return {};
}

std::string TamperStore::CreateKeyFile(const std::string& keyPath) {
    randombytes_buf(key_.data(), key_.size());
    // 64 digits, a newline and one spare byte. sodium_bin2hex puts its closing zero at index 64,
    // where the newline then replaces it; 65 bytes go to the file.
    std::array<char, KeyHexDigits + 2> hex{};
    sodium_bin2hex(hex.data(), hex.size(), key_.data(), key_.size());
    hex[KeyHexDigits] = '\n';

    // Written under a temporary name and linked into place, so a crash never leaves a half-written
    // key file, and a key file that appeared meanwhile is never overwritten.
    const std::string temp = DurableFile::TempPath(keyPath);
    ::unlink(temp.c_str());
    std::string error;
    // O_EXCL fails if the name exists, so a leftover temporary had to be removed first. Mode 0600
    // is what CheckPrivate asks for when the key is read on the next start.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = fmt::format("cannot create store key file {}: {}", temp, ErrnoText());
    } else {
        // A short write counts as a failure. The fsync comes before the link, so the final name
        // does not appear before the contents are on disk, and the error text is built before
        // close can change errno.
        if (::write(fd, hex.data(), KeyHexDigits + 1) != static_cast<ssize_t>(KeyHexDigits + 1) ||
            ::fsync(fd) != 0) {
            error = fmt::format("cannot write store key file {}: {}", temp, ErrnoText());
        }
        ::close(fd);
    }
    sodium_memzero(hex.data(), hex.size());
    if (error.empty() && LinkIntoPlace(temp.c_str(), keyPath.c_str()) != 0) {
        // Another process created the key file first. Its key replaces the random one in key_, so
        // both end up using the key that is on disk.
        if (errno == EEXIST) {
            ::unlink(temp.c_str());
            std::string contents;
            if (DurableFile::Read(keyPath, contents, error, MaxKeyFileBytes) != DurableFile::ReadStatus::Ok) {
                return fmt::format("store key file: {}", error);
            }
            const std::string reason = ParseKey(contents, key_);
            sodium_memzero(contents.data(), contents.size());
            return reason.empty() ? std::string() : fmt::format("store key file {} {}", keyPath, reason);
        }
        error = fmt::format("cannot create store key file {}: {}", keyPath, ErrnoText());
    }
    ::unlink(temp.c_str());
    // The new name is an entry in the folder, which needs a sync of its own to survive a crash.
    if (error.empty()) {
        error = DurableFile::SyncFolderOf(keyPath);
    }
    return error;
}

// Looks for a slot header at each sector, decodes the slots that fit, and judges the file by what
// authenticated. With a valid copy it loads the newest into values_ and number_ and reports
// whether the layout allows saving in place; without one it tells a store of another key from a
// damaged one.
TamperStore::Decoded TamperStore::Decode(const std::string& file) {
    Decoded result;
    if (file.empty()) {
        result.Reason = "the file is empty";
        return result;
    }
    // Every slot names its format, index and size in its header, so each is found and checked on its
    // own wherever it lies: damage to one copy, its header or the bytes after it never hides the other.
    struct Found {
        // Each copy is decoded into its own Values, so a copy that fails or is older never touches
        // values_.
        std::size_t Offset = 0, Size = 0;
        unsigned Index = 0;
        unsigned char Version = 0;
        std::uint64_t Number = 0;
        Map Values;
    };
    std::vector<Found> valid;
    std::string firstFailure;
    // recognised counts the headers found, cut short or not; foreign counts format 2 headers with
    // another key identifier; oldUnauthenticated counts format 1 slots that failed to decrypt.
    int recognised = 0, foreign = 0, oldUnauthenticated = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
    for (std::size_t offset = 0; offset + HeaderBytes <= file.size(); offset += Sector) {
        const SlotHeader header = ReadSlotHeader(bytes + offset, file.size() - offset);
        if (header.Status == SlotHeader::NotASlot) {
            continue;
        }
        ++recognised;
        std::string reason;
        if (header.Status == SlotHeader::CutShort) {
            reason = fmt::format("the copy at byte {} is cut short (truncated?)", offset);
        } else if (header.Version == FormatVersion &&
                   std::memcmp(bytes + offset + OldHeaderBytes, keyId_.data(), KeyIdBytes) != 0) {
            // Recognised from the header alone, so no decryption is tried with a key that cannot
            // fit.
            ++foreign;
            reason = fmt::format("the copy at byte {} was written with another key", offset);
        } else {
            Found slot{offset, header.Size, header.Index, header.Version, 0, {}};
            if (DecodeSlot(bytes + offset, slot.Size, slot.Index, slot.Version, slot.Values, slot.Number,
                           reason)) {
                valid.push_back(std::move(slot));
                continue;
            }
            if (header.Version == OldFormatVersion &&
                reason.find("failed authentication") != std::string::npos) {
                // The test above searches for words of DecodeSlot's message; rewording "failed
                // authentication" there would stop this count and turn a first-format store of
                // another key into a damaged one.
                ++oldUnauthenticated;
            }
        }
        // Only the first failure is kept, as the reason shown to the player; the scan still goes
        // on to the later copies.
        if (firstFailure.empty()) {
            firstFailure = reason;
        }
    }
    if (valid.empty()) {
        // Another key shows in the headers of the current format; a first-format store has no key
        // identifier, and one whose headers are intact but no copy authenticates was written with
        // another key far more likely than damaged twice over.
        if (foreign > 0 || (oldUnauthenticated >= 2 && oldUnauthenticated == recognised)) {
            // Two format 1 copies that both fail to authenticate count 2 of 2 and lead here. One
            // that fails beside one cut short counts 1 of 2 and is treated as damage.
            result.Result = Decoded::ForeignKey;
            result.Reason = foreign > 0 ? "its key identifier names another key"
                                        : "neither copy authenticates (written with another key?)";
            return result;
        }
        result.Reason =
            !firstFailure.empty() ? firstFailure
            : file.size() < 2 * Sector
                ? fmt::format("it has {} bytes, which no complete store has (truncated?)", file.size())
                : std::string("no part of it starts like a store slot");
        return result;
    }

    // The save number decides, not the position: of copies 6 and 7, 7 wins wherever it lies.
    const auto newest = std::max_element(valid.begin(), valid.end(),
                                         [](const Found& a, const Found& b) { return a.Number < b.Number; });
    const std::size_t size = newest->Size;
    result.SlotSize = size;
    result.OldFormat = newest->Version == OldFormatVersion;
    // The next save may overwrite the other slot in place only when the file is exactly two slots of
    // this size and the newest copy sits in its own slot.
    const auto at = [&](std::size_t offset) -> const Found* {
        // A copy counts only if it has the newest one's size and version and the index that its
        // offset implies: at offset 512 with slots of 512 bytes, index 1.
        for (const Found& slot : valid) {
            if (slot.Offset == offset && slot.Size == size && slot.Index == offset / size &&
                slot.Version == newest->Version) {
                return &slot;
            }
        }
        return nullptr;
    };
    // Persist writes save n + 1 to slot (n + 1) % 2, so save n must sit in slot n % 2 or the next
    // save would overwrite the newest copy. With slots of 512 bytes, save 7 belongs in slot 1 at
    // byte 512 of a 1024-byte file.
    result.InPlace = file.size() == 2 * size && newest->Offset == newest->Index * size &&
                     newest->Number % 2 == newest->Index && at(newest->Offset) != nullptr;
    const Found* other = result.InPlace ? at((1 - newest->Index) * size) : nullptr;
    // Each save raises the number by one and goes to the other slot, so an intact file holds two
    // numbers in a row, such as 6 and 7. With 4 and 7 the newest is still used, but as a recovery.
    if (result.InPlace && other != nullptr && other->Number + 1 == newest->Number) {
        result.Result = Decoded::Valid;
    } else {
        result.Result = Decoded::Recovered;
        if (file.size() != 2 * size) {
            result.Reason = fmt::format("it has {} bytes, not the {} of two copies", file.size(), 2 * size);
        } else if (!result.InPlace) {
            result.Reason = "its copies are not in their places";
        } else if (other != nullptr) {
            result.Reason = "its two copies are not consecutive saves (one was put back from an older file?)";
        } else {
            result.Reason = !firstFailure.empty()
                                ? firstFailure
                                : fmt::format("slot {} does not start like a store slot", 1 - newest->Index);
        }
    }
    // The next save continues from this number, so it counts as newer than the copy loaded here.
    values_ = std::move(newest->Values);
    number_ = newest->Number;
    return result;
}

bool TamperStore::DecodeSlot(const unsigned char* slot, std::size_t slotSize, unsigned index,
                             unsigned char version, Map& into, std::uint64_t& number, std::string& reason) {
    const std::size_t headerBytes = HeaderBytesOf(version);
    std::array<unsigned char, HeaderBytes> expected{};
    // The header is rebuilt from the values the scan found and compared over the length its
    // version has: 16 bytes for format 1, 32 with the key identifier for format 2.
    WriteHeader(expected.data(), slotSize, index, version, keyId_);
    if (std::memcmp(slot, expected.data(), headerBytes) != 0) {
        reason = fmt::format("slot {} does not start like a store slot of format version {}", index, version);
        return false;
    }
    plain_.resize(PlainBytes(slotSize, version));
    unsigned long long plainLength = 0;
    // The ciphertext with its tag follows the nonce and runs to the end of the slot. The header is
    // passed as associated data, so a changed index, size or version fails here even if the
    // ciphertext is intact.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            plain_.data(), &plainLength, nullptr, slot + headerBytes + NonceBytes,
            slotSize - headerBytes - NonceBytes, slot, headerBytes, slot + headerBytes, key_.data()) != 0) {
        reason = fmt::format("slot {} failed authentication: the file was changed, damaged or written "
                             "with another key",
                             index);
        return false;
    }
    const unsigned char* at = plain_.data();
    const unsigned char* const end = plain_.data() + plainLength;
    // The smallest slot still decrypts to 440 bytes, so these 12 can be read without a length
    // check.
    number = GetLe(at, NumberBytes);
    const std::uint64_t payload = GetLe(at + NumberBytes, LengthBytes);
    at += NumberBytes + LengthBytes;
    // Wipes the decrypted bytes before giving up. Entries already read may remain in the output
    // map, but Decode drops the whole copy when this returns false.
    const auto broken = [&](std::string_view what) {
        reason = fmt::format("slot {} passed authentication but does not parse: {}", index, what);
        sodium_memzero(plain_.data(), plain_.size());
        return false;
    };
    // Compared with the bytes left after the 12 of number and length. What lies beyond the payload
    // is padding and is not examined.
    if (payload > static_cast<std::uint64_t>(end - at)) {
        return broken("its length is out of range");
    }
    if (std::string what = StorePayload::Read(at, payload, into); !what.empty()) {
        return broken(what);
    }
    sodium_memzero(plain_.data(), plain_.size());
    return true;
}

std::size_t TamperStore::PayloadSize() const {
    return StorePayload::Size(values_);
}

// Builds a complete slot: header, random nonce, then the encrypted number, length, entries and
// padding. The caller must choose a slotSize that leaves room for 12 bytes plus PayloadSize(), as
// StorePayload::Write is given no limit.
void TamperStore::EncodeSlot(unsigned char* slot, std::size_t slotSize, unsigned index,
                             std::uint64_t number) {
    WriteHeader(slot, slotSize, index, FormatVersion, keyId_);
    // Padded to the slot's full size, so the file does not show how long the values are.
    plain_.assign(PlainBytes(slotSize), 0);
    unsigned char* at = plain_.data();
    PutLe(at, number, NumberBytes);
    PutLe(at + NumberBytes, PayloadSize(), LengthBytes);
    at += NumberBytes + LengthBytes;
    StorePayload::Write(values_, at);
    unsigned char* nonce = slot + HeaderBytes;
    // A new nonce for each slot written, because using one twice with the same key would break the
    // encryption. At 24 bytes, random nonces are long enough not to repeat in practice.
    randombytes_buf(nonce, NonceBytes);
    // Writes the ciphertext and its tag: 440 + 16 = 456 bytes for one sector, exactly what is left
    // after header and nonce. The header must already be in place, since it is authenticated along
    // with them.
    crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + NonceBytes, nullptr, plain_.data(), plain_.size(),
                                               slot, HeaderBytes, nullptr, nonce, key_.data());
    sodium_memzero(plain_.data(), plain_.size());
}

// Writes the same values twice under two consecutive numbers, so Decode finds a valid pair. From
// number_ 0, save 1 goes to slot 1 and save 2 to slot 0; the next in-place save, 3, then replaces
// the older copy in slot 1.
std::string TamperStore::WriteWholeFile(std::size_t slotSize, int* failedErrno) {
    slot_.resize(2 * slotSize);
    const std::uint64_t first = number_ + 1;
    const std::uint64_t second = number_ + 2;
    EncodeSlot(slot_.data() + (first % 2) * slotSize, slotSize, static_cast<unsigned>(first % 2), first);
    EncodeSlot(slot_.data() + (second % 2) * slotSize, slotSize, static_cast<unsigned>(second % 2), second);
    int fd = -1;
    const std::string error = DurableFile::Replace(
        path_, std::string_view(reinterpret_cast<const char*>(slot_.data()), slot_.size()), 0600, &fd);
    // On failure fd_, slotSize_ and number_ stay as they were, so the store goes on with its
    // previous file. errno is read before any other call can change it.
    if (!error.empty()) {
        if (failedErrno != nullptr) {
            *failedErrno = errno;
        }
        return error;
    }
    // The old descriptor refers to the file that was just replaced; a save written through it
    // would not reach the one at path_.
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = fd;
    slotSize_ = slotSize;
    number_ = second;
    return {};
}

// Writes values_ once and reports the outcome through SaveAlerts and dirty_. A failure loses
// nothing in memory.
bool TamperStore::Persist() {
    const std::size_t needed = SlotOverhead + PayloadSize();
    // Rounds up to whole sectors: 100 bytes of entries need 184 and get 512, while 429 need 513
    // and get 1024. Slots do not shrink when the values do, since a smaller size goes on using
    // slotSize_.
    const std::size_t slotSize = (needed + Sector - 1) / Sector * Sector;
    std::string error;
    int failedErrno = 0;
    if (slotSize > MaxSlotBytes) {
        error = fmt::format("the store would need {} bytes per slot, more than {}", slotSize, MaxSlotBytes);
        failedErrno = EFBIG;
    } else if (slotSize > slotSize_) {
        // Larger slots change the file's layout: the whole file is replaced atomically.
        error = WriteWholeFile(slotSize, &failedErrno);
    } else {
        // The older slot is overwritten in place; the current one keeps the last save meanwhile.
        const std::uint64_t next = number_ + 1;
        // After save 6 in slot 0, save 7 goes to slot 1, which holds the older copy.
        const unsigned index = static_cast<unsigned>(next % 2);
        slot_.resize(slotSize_);
        EncodeSlot(slot_.data(), slotSize_, index, next);
        error = DurableFile::WriteInPlace(
            fd_, path_, index * slotSize_,
            std::string_view(reinterpret_cast<const char*>(slot_.data()), slotSize_));
        failedErrno = errno;
        // The number advances only after a successful write, so a retry after a failure aims at
        // the same slot again and does not touch the last good copy.
        if (error.empty()) {
            number_ = next;
        }
    }
    // dirty_ means that the last write failed and the file lags behind memory; pending_ means that
    // a change has not been tried yet.
    dirty_ = !error.empty();
    if (dirty_) {
        SaveAlerts::Raise(
            {SaveAlertKind::SaveFailed,
             path_,
             {},
             failedErrno,
             fmt::format("progress store {}: write failed, the change is kept in memory only: {}", path_,
                         error)});
    } else {
        SaveAlerts::SaveSucceeded(path_);
    }
    return !dirty_;
}

// Changes memory only and marks pending_; the disk is written by Flush or Close. A result of true
// therefore means accepted, not saved.
template <class T> bool TamperStore::Set(std::string_view key, T value) {
    if (!IsOpen()) {
        Log::Error(fmt::format("progress store: write of \"{}\" before the store was opened", key));
        return false;
    }
    if (key.empty() || key.size() > MaxKeyBytes) {
        Log::Error(fmt::format("progress store: key \"{}\" must have 1 to {} bytes", key, MaxKeyBytes));
        return false;
    }
    if constexpr (std::is_same_v<T, std::string_view>) {
        if (value.size() > MaxTextBytes) {
            Log::Error(fmt::format("progress store: text for \"{}\" has {} bytes, more than {}", key,
                                   value.size(), MaxTextBytes));
            return false;
        }
    }
    auto it = values_.find(key);
    if (it == values_.end()) {
        // A new key is not compared with anything, so storing 0 or an empty text under it is still
        // a change to save.
        it = values_.emplace(std::string(key), Value()).first;
    } else if (!dirty_ && Holds(it->second, value)) {
        // Skips a needless write, but only while the file is up to date: after a failed save
        // dirty_ is set, and setting even the same value makes the next Flush try again.
        return true; // no change
    }
    if constexpr (std::is_same_v<T, std::string_view>) {
        if (auto* text = std::get_if<std::string>(&it->second)) {
            text->assign(value); // keeps the text's buffer
        } else {
            // The key held a value of another type until now; the last setter used decides the
            // type.
            it->second = std::string(value);
        }
    } else {
        it->second = value;
    }
    pending_ = true;
    return true;
}

bool TamperStore::SetInt(std::string_view key, std::int32_t value) {
    return Set(key, value);
}
bool TamperStore::SetText(std::string_view key, std::string_view value) {
    return Set(key, value);
}
bool TamperStore::SetFlag(std::string_view key, bool value) {
    return Set(key, value);
}

// Forgets the values in memory at once; the file follows at the next Flush. It is marked pending
// even if there was nothing to delete.
bool TamperStore::DeleteAll() {
    if (!IsOpen()) {
        Log::Error("progress store: delete before the store was opened");
        return false;
    }
    values_.clear();
    pending_ = true;
    return true;
}

// Any number of changes since the last flush cost one write. pending_ is cleared before the
// attempt, so a failure is remembered by dirty_ alone and Flush writes again only after another
// change.
bool TamperStore::Flush() {
    if (pending_ && IsOpen()) {
        pending_ = false;
        Persist();
    }
    return !HasUnsavedChanges();
}

// A missing key and a key of another type both give 0, so a caller cannot tell them from a stored
// 0. The two getters below do the same with an empty text and false.
std::int32_t TamperStore::GetInt(std::string_view key) const {
    const auto it = values_.find(key);
    const auto* value = it == values_.end() ? nullptr : std::get_if<std::int32_t>(&it->second);
    return value != nullptr ? *value : 0;
}

std::string TamperStore::GetText(std::string_view key) const {
    const auto it = values_.find(key);
    const auto* value = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : std::string();
}

bool TamperStore::GetFlag(std::string_view key) const {
    const auto it = values_.find(key);
    const auto* value = it == values_.end() ? nullptr : std::get_if<bool>(&it->second);
    return value != nullptr && *value;
}

} // namespace ringside
