#include "platform/services/TamperStore.h"

#include "platform/engine/Log.h"
#include "platform/services/DurableFile.h"
#include "platform/services/Settings.h"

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

constexpr std::size_t Sector = 512;
constexpr std::size_t HeaderBytes = 16;
constexpr std::size_t NonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t TagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr std::size_t NumberBytes = 8;
constexpr std::size_t LengthBytes = 4;
constexpr std::size_t SlotOverhead = HeaderBytes + NonceBytes + TagBytes + NumberBytes + LengthBytes;
constexpr std::size_t MaxSlotBytes = 4u << 20;
constexpr std::size_t MaxKeyBytes = 255;
constexpr std::size_t MaxTextBytes = 65535;
constexpr std::size_t KeyHexDigits = 64;

// The header is the associated data of its slot: it ties the ciphertext to this kind of file, its
// format version, its slot and the slot size, so nothing else that shares the key authenticates.
constexpr std::array<unsigned char, 8> Magic = {'R', 'S', 'P', 'R', 'O', 'G', 'R', 'S'};
constexpr unsigned char FormatVersion = 1;

enum Tag : unsigned char { IntTag = 1, TextTag = 2, FlagTag = 3 };

std::size_t PlainBytes(std::size_t slotSize) {
    return slotSize - HeaderBytes - NonceBytes - TagBytes;
}

void PutLe(unsigned char* out, std::uint64_t value, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) {
        out[i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

std::uint64_t GetLe(const unsigned char* in, std::size_t bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < bytes; ++i) {
        value |= static_cast<std::uint64_t>(in[i]) << (8 * i);
    }
    return value;
}

void WriteHeader(unsigned char* header, std::size_t slotSize, unsigned index) {
    std::memcpy(header, Magic.data(), Magic.size());
    header[8] = FormatVersion;
    header[9] = static_cast<unsigned char>(index);
    header[10] = 0;
    header[11] = 0;
    PutLe(header + 12, slotSize / Sector, 4);
}

std::string ErrnoText() {
    return std::strerror(errno);
}

// Parses a key text (64 hexadecimal digits, surrounding white space ignored); returns why not.
std::string ParseKey(std::string_view text, std::array<unsigned char, 32>& key) {
    const auto first = text.find_first_not_of(" \t\r\n");
    const auto last = text.find_last_not_of(" \t\r\n");
    text = first == std::string_view::npos ? std::string_view() : text.substr(first, last - first + 1);
    if (text.size() != KeyHexDigits) {
        return fmt::format("must be {} hexadecimal digits (32 bytes), it has {} characters", KeyHexDigits,
                           text.size());
    }
    std::size_t length = 0;
    const char* end = nullptr;
    if (sodium_hex2bin(key.data(), key.size(), text.data(), text.size(), nullptr, &length, &end) != 0 ||
        length != key.size() || end != text.data() + text.size()) {
        sodium_memzero(key.data(), key.size());
        return fmt::format("must be {} hexadecimal digits (32 bytes), it holds other characters",
                           KeyHexDigits);
    }
    return {};
}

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
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = -1;
    values_.clear();
    number_ = 0;
    slotSize_ = 0;
    dirty_ = false;
    sodium_memzero(key_.data(), key_.size());
}

std::string TamperStore::Open(const Settings& settings) {
    Close();
    if (sodium_init() < 0) {
        return "the cryptography library failed to initialise";
    }
    const std::string& folder = settings.DataFolder();
    if (folder.empty()) {
        return "the progress store cannot open before the settings have loaded";
    }
    path_ = (std::filesystem::path(folder) / FileName).string();

    // Both fatal checks come before the store file is read, so a failure leaves it untouched.
    std::string error = DurableFile::PrepareFolder(path_);
    if (error.empty()) {
        error = LoadKey(settings);
    }
    if (!error.empty()) {
        Close();
        return error;
    }

    const int fd = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) {
            error = fmt::format("cannot open progress store {}: {}", path_, ErrnoText());
            Close();
            return error;
        }
        error = WriteWholeFile(Sector);
        if (!error.empty()) {
            Close();
        }
        return error;
    }

    std::string file;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = fmt::format("cannot read progress store {}: {}", path_, ErrnoText());
    } else if (static_cast<std::uint64_t>(info.st_size) <= 2 * MaxSlotBytes) {
        file.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < file.size()) {
            const ssize_t got = ::pread(fd, file.data() + done, file.size() - done, static_cast<off_t>(done));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                error = fmt::format("cannot read progress store {}: {}", path_,
                                    got < 0 ? ErrnoText() : std::string("it shrank while being read"));
                break;
            }
            done += static_cast<std::size_t>(got);
        }
    }
    if (!error.empty()) {
        ::close(fd);
        Close();
        return error;
    }

    const std::string reason = file.empty() && info.st_size > 0
                                   ? fmt::format("it has {} bytes, more than a store can hold", info.st_size)
                                   : Decode(file);
    if (reason.empty()) {
        fd_ = fd;
        slotSize_ = file.size() / 2;
        return {};
    }

    ::close(fd);
    std::string movedTo;
    error = DurableFile::MoveAside(path_, movedTo);
    if (!error.empty()) {
        error = fmt::format("progress store {} failed its check ({}) and could not be moved aside: {}", path_,
                            reason, error);
        Close();
        return error;
    }
    Log::Error(fmt::format("progress store {} failed its check ({}); moved it aside as {} and started "
                           "with an empty store",
                           path_, reason, movedTo));
    values_.clear();
    number_ = 0;
    error = WriteWholeFile(Sector);
    if (!error.empty()) {
        Close();
    }
    return error;
}

std::string TamperStore::LoadKey(const Settings& settings) {
    if (const auto text = settings.Get(KeySetting)) {
        const std::string reason = ParseKey(*text, key_);
        return reason.empty() ? std::string()
                              : fmt::format("{}: the store key {}", settings.SourceOf(KeySetting), reason);
    }
    const std::string keyPath = (std::filesystem::path(settings.DataFolder()) / KeyFileName).string();
    std::string contents;
    std::string error;
    switch (DurableFile::Read(keyPath, contents, error)) {
    case DurableFile::ReadStatus::Missing:
        return CreateKeyFile(keyPath);
    case DurableFile::ReadStatus::Failed:
        return fmt::format("store key file: {}", error);
    case DurableFile::ReadStatus::Ok:
        break;
    }
    const std::string reason = ParseKey(contents, key_);
    sodium_memzero(contents.data(), contents.size());
    return reason.empty() ? std::string() : fmt::format("store key file {} {}", keyPath, reason);
}

std::string TamperStore::CreateKeyFile(const std::string& keyPath) {
    randombytes_buf(key_.data(), key_.size());
    std::array<char, KeyHexDigits + 2> hex{};
    sodium_bin2hex(hex.data(), hex.size(), key_.data(), key_.size());
    hex[KeyHexDigits] = '\n';

    // Written under a temporary name and linked into place, so a crash never leaves a half-written
    // key file, and a key file that appeared meanwhile is never overwritten.
    const std::string temp = DurableFile::TempPath(keyPath);
    ::unlink(temp.c_str());
    std::string error;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = fmt::format("cannot create store key file {}: {}", temp, ErrnoText());
    } else {
        if (::write(fd, hex.data(), KeyHexDigits + 1) != static_cast<ssize_t>(KeyHexDigits + 1) ||
            ::fsync(fd) != 0) {
            error = fmt::format("cannot write store key file {}: {}", temp, ErrnoText());
        }
        ::close(fd);
    }
    sodium_memzero(hex.data(), hex.size());
    if (error.empty() && ::link(temp.c_str(), keyPath.c_str()) != 0) {
        if (errno == EEXIST) {
            ::unlink(temp.c_str());
            std::string contents;
            if (DurableFile::Read(keyPath, contents, error) != DurableFile::ReadStatus::Ok) {
                return fmt::format("store key file: {}", error);
            }
            const std::string reason = ParseKey(contents, key_);
            sodium_memzero(contents.data(), contents.size());
            return reason.empty() ? std::string() : fmt::format("store key file {} {}", keyPath, reason);
        }
        error = fmt::format("cannot create store key file {}: {}", keyPath, ErrnoText());
    }
    ::unlink(temp.c_str());
    if (error.empty()) {
        error = DurableFile::SyncFolderOf(keyPath);
    }
    return error;
}

std::string TamperStore::Decode(const std::string& file) {
    if (file.empty()) {
        return "the file is empty";
    }
    if (file.size() < 2 * Sector || file.size() % (2 * Sector) != 0) {
        return fmt::format("it has {} bytes, which no complete store has (truncated?)", file.size());
    }
    const std::size_t slotSize = file.size() / 2;
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
    Map maps[2];
    std::uint64_t numbers[2] = {0, 0};
    std::string reason;
    for (unsigned index = 0; index < 2; ++index) {
        if (!DecodeSlot(bytes + index * slotSize, slotSize, index, maps[index], numbers[index], reason)) {
            return reason;
        }
    }
    const unsigned current = numbers[1] > numbers[0] ? 1 : 0;
    if (numbers[current] != numbers[1 - current] + 1 || numbers[current] % 2 != current) {
        return "its two slots are not consecutive writes of one store";
    }
    values_ = std::move(maps[current]);
    number_ = numbers[current];
    return {};
}

bool TamperStore::DecodeSlot(const unsigned char* slot, std::size_t slotSize, unsigned index, Map& into,
                             std::uint64_t& number, std::string& reason) {
    std::array<unsigned char, HeaderBytes> expected{};
    WriteHeader(expected.data(), slotSize, index);
    if (std::memcmp(slot, expected.data(), HeaderBytes) != 0) {
        reason = fmt::format("slot {} does not start like a store slot of format version {}", index,
                             FormatVersion);
        return false;
    }
    plain_.resize(PlainBytes(slotSize));
    unsigned long long plainLength = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            plain_.data(), &plainLength, nullptr, slot + HeaderBytes + NonceBytes,
            slotSize - HeaderBytes - NonceBytes, slot, HeaderBytes, slot + HeaderBytes, key_.data()) != 0) {
        reason = fmt::format("slot {} failed authentication: the file was changed, damaged or written "
                             "with another key",
                             index);
        return false;
    }
    const unsigned char* at = plain_.data();
    const unsigned char* const end = plain_.data() + plainLength;
    number = GetLe(at, NumberBytes);
    const std::uint64_t payload = GetLe(at + NumberBytes, LengthBytes);
    at += NumberBytes + LengthBytes;
    const auto broken = [&](std::string_view what) {
        reason = fmt::format("slot {} passed authentication but does not parse: {}", index, what);
        sodium_memzero(plain_.data(), plain_.size());
        return false;
    };
    if (payload > static_cast<std::uint64_t>(end - at)) {
        return broken("its length is out of range");
    }
    const unsigned char* const stop = at + payload;
    while (at < stop) {
        if (stop - at < 2) {
            return broken("an entry is cut short");
        }
        const unsigned char tag = at[0];
        const std::size_t keyLength = at[1];
        at += 2;
        if (keyLength == 0 || static_cast<std::size_t>(stop - at) < keyLength) {
            return broken("a key is empty or cut short");
        }
        std::string key(reinterpret_cast<const char*>(at), keyLength);
        at += keyLength;
        Value value;
        const auto left = static_cast<std::size_t>(stop - at);
        if (tag == IntTag && left >= 4) {
            value = static_cast<std::int32_t>(static_cast<std::uint32_t>(GetLe(at, 4)));
            at += 4;
        } else if (tag == FlagTag && left >= 1 && at[0] <= 1) {
            value = at[0] == 1;
            at += 1;
        } else if (tag == TextTag && left >= 2 && GetLe(at, 2) <= left - 2) {
            const std::size_t length = GetLe(at, 2);
            value = std::string(reinterpret_cast<const char*>(at + 2), length);
            at += 2 + length;
        } else {
            return broken("an entry has an unknown type or is cut short");
        }
        if (!into.emplace(std::move(key), std::move(value)).second) {
            return broken("a key appears twice");
        }
    }
    sodium_memzero(plain_.data(), plain_.size());
    return true;
}

std::size_t TamperStore::PayloadSize() const {
    std::size_t size = 0;
    for (const auto& [key, value] : values_) {
        size += 2 + key.size();
        if (const auto* text = std::get_if<std::string>(&value)) {
            size += 2 + text->size();
        } else {
            size += std::holds_alternative<bool>(value) ? 1 : 4;
        }
    }
    return size;
}

void TamperStore::EncodeSlot(unsigned char* slot, std::size_t slotSize, unsigned index,
                             std::uint64_t number) {
    WriteHeader(slot, slotSize, index);
    // Padded to the slot's full size, so the file does not show how long the values are.
    plain_.assign(PlainBytes(slotSize), 0);
    unsigned char* at = plain_.data();
    PutLe(at, number, NumberBytes);
    PutLe(at + NumberBytes, PayloadSize(), LengthBytes);
    at += NumberBytes + LengthBytes;
    for (const auto& [key, value] : values_) {
        at[1] = static_cast<unsigned char>(key.size());
        std::memcpy(at + 2, key.data(), key.size());
        unsigned char* v = at + 2 + key.size();
        if (const auto* text = std::get_if<std::string>(&value)) {
            at[0] = TextTag;
            PutLe(v, text->size(), 2);
            std::memcpy(v + 2, text->data(), text->size());
            at = v + 2 + text->size();
        } else if (const auto* flag = std::get_if<bool>(&value)) {
            at[0] = FlagTag;
            v[0] = *flag ? 1 : 0;
            at = v + 1;
        } else {
            at[0] = IntTag;
            PutLe(v, static_cast<std::uint32_t>(std::get<std::int32_t>(value)), 4);
            at = v + 4;
        }
    }
    unsigned char* nonce = slot + HeaderBytes;
    randombytes_buf(nonce, NonceBytes);
    crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + NonceBytes, nullptr, plain_.data(), plain_.size(),
                                               slot, HeaderBytes, nullptr, nonce, key_.data());
    sodium_memzero(plain_.data(), plain_.size());
}

std::string TamperStore::WriteWholeFile(std::size_t slotSize) {
    slot_.resize(2 * slotSize);
    const std::uint64_t first = number_ + 1;
    const std::uint64_t second = number_ + 2;
    EncodeSlot(slot_.data() + (first % 2) * slotSize, slotSize, static_cast<unsigned>(first % 2), first);
    EncodeSlot(slot_.data() + (second % 2) * slotSize, slotSize, static_cast<unsigned>(second % 2), second);
    int fd = -1;
    const std::string error = DurableFile::Replace(
        path_, std::string_view(reinterpret_cast<const char*>(slot_.data()), slot_.size()), 0600, &fd);
    if (!error.empty()) {
        return error;
    }
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = fd;
    slotSize_ = slotSize;
    number_ = second;
    return {};
}

bool TamperStore::Persist() {
    const std::size_t needed = SlotOverhead + PayloadSize();
    const std::size_t slotSize = (needed + Sector - 1) / Sector * Sector;
    std::string error;
    if (slotSize > MaxSlotBytes) {
        error = fmt::format("the store would need {} bytes per slot, more than {}", slotSize, MaxSlotBytes);
    } else {
        // Every write replaces the whole file (temporary file, flush, rename, flush the folder): a
        // crash at any moment leaves the old or the new store. Overwriting a slot in place would be
        // faster but rests on sector writes never tearing, and a torn slot would cost all progress.
        error = WriteWholeFile(slotSize);
    }
    dirty_ = !error.empty();
    if (dirty_) {
        Log::Error(fmt::format("progress store {}: write failed, the change is kept in memory only: {}",
                               path_, error));
    }
    return !dirty_;
}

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
        it = values_.emplace(std::string(key), Value()).first;
    } else if (!dirty_ && Holds(it->second, value)) {
        return true; // already on disk
    }
    if constexpr (std::is_same_v<T, std::string_view>) {
        if (auto* text = std::get_if<std::string>(&it->second)) {
            text->assign(value); // keeps the text's buffer
        } else {
            it->second = std::string(value);
        }
    } else {
        it->second = value;
    }
    return Persist();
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

bool TamperStore::DeleteAll() {
    if (!IsOpen()) {
        Log::Error("progress store: delete before the store was opened");
        return false;
    }
    values_.clear();
    return Persist();
}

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
