/*
 * Converts the store's map to a flat run of bytes and back. Size and Write walk the map in the
 * same order and must agree on each entry's length, because Write checks no bounds and relies on a
 * buffer of Size bytes. Read checks lengths before it touches the bytes they cover.
 */
#include "platform/services/StorePayload.h"

#include "platform/services/LittleEndian.h"

#include <cstring>

namespace ringside {
namespace {
enum Tag : unsigned char { IntTag = 1, TextTag = 2, FlagTag = 3 };
} // namespace

std::size_t StorePayload::Size(const Map& values) {
    std::size_t size = 0;
    for (const auto& [key, value] : values) {
        // The 2 is the tag and the key's length byte: a 5-byte key with an integer takes 2 + 5 + 4
        // = 11 bytes.
        size += 2 + key.size();
        if (const auto* text = std::get_if<std::string>(&value)) {
            size += 2 + text->size();
        } else {
            size += std::holds_alternative<bool>(value) ? 1 : 4;
        }
    }
    return size;
}

void StorePayload::Write(const Map& values, unsigned char* at) {
    for (const auto& [key, value] : values) {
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
            // Passing through uint32_t keeps the bit pattern of negative numbers, and Read
            // reverses the same casts.
            PutLe(v, static_cast<std::uint32_t>(std::get<std::int32_t>(value)), 4);
            at = v + 4;
        }
    }
}

std::string StorePayload::Read(const unsigned char* at, std::size_t size, Map& into) {
    const unsigned char* const stop = at + size;
    while (at < stop) {
        if (stop - at < 2) {
            return "an entry is cut short";
        }
        const unsigned char tag = at[0];
        const std::size_t keyLength = at[1];
        at += 2;
        if (keyLength == 0 || static_cast<std::size_t>(stop - at) < keyLength) {
            return "a key is empty or cut short";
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
            // The tests run left to right: left >= 2 must hold before the length is read and
            // before left - 2 is computed, which would otherwise wrap around.
            at += 1;
        } else if (tag == TextTag && left >= 2 && GetLe(at, 2) <= left - 2) {
            const std::size_t length = GetLe(at, 2);
            value = std::string(reinterpret_cast<const char*>(at + 2), length);
            at += 2 + length;
        } else {
            return "an entry has an unknown type or is cut short";
        }
        // emplace does not overwrite, so a key already in the map on entry is reported as a
        // duplicate too.
        if (!into.emplace(std::move(key), std::move(value)).second) {
            return "a key appears twice";
        }
    }
    return {};
}

} // namespace ringside
