#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace ringside {

// The entries of the progress store as they lie in a slot once it passed authentication: for each
// key in order, a type tag (1 integer, 2 text, 3 flag), the key's length (1 byte, 1 to 255) and
// bytes, then the value: 4 bytes, or a 2-byte length and the text, or one byte 0 or 1.
class StorePayload {
public:
    using Value = std::variant<std::int32_t, std::string, bool>;
    using Map = std::map<std::string, Value, std::less<>>;

    // Bytes that Write takes for these values.
    static std::size_t Size(const Map& values);
    // Writes Size(values) bytes at `out`; keys of 1 to 255 bytes and texts of at most 65535 bytes.
    static void Write(const Map& values, unsigned char* out);
    // Reads exactly `size` bytes of entries into `into`. Returns an empty text, or what is wrong
    // ("a key appears twice"); `into` may then hold the entries before the fault.
    static std::string Read(const unsigned char* bytes, std::size_t size, Map& into);
};

} // namespace ringside
