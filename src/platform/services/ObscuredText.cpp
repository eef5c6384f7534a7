/*
 * Stores a text as two strings of equal length, the masked bytes and the random mask, and XORs
 * them byte by byte to get the text back.
 */
#include "platform/services/ObscuredText.h"

#include <sodium.h>

namespace ringside {

ObscuredText::~ObscuredText() {
    // sodium_memzero is not optimised away, as a plain fill just before destruction could be;
    // without the mask the masked bytes do not give the text back.
    sodium_memzero(mask_.data(), mask_.size());
}

void ObscuredText::Set(std::string_view value) {
    // The engine's own randomness: the game's seeded generator must not be drawn from here.
    [[maybe_unused]] static const bool ready = sodium_init() >= 0;
    mask_.resize(value.size());
    randombytes_buf(mask_.data(), mask_.size());
    masked_.resize(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        masked_[i] = static_cast<char>(value[i] ^ mask_[i]);
    }
}

std::string ObscuredText::Get() const {
    std::string value(masked_.size(), '\0');
    for (std::size_t i = 0; i < masked_.size(); ++i) {
        value[i] = static_cast<char>(masked_[i] ^ mask_[i]);
    }
    return value;
}

ObscuredText& ObscuredText::operator=(const ObscuredText& other) {
    if (this != &other) {
        Set(other.Get());
    }
    return *this;
}

ObscuredText& ObscuredText::operator=(std::string_view value) {
    Set(value);
    return *this;
}

bool operator==(const ObscuredText& a, std::string_view b) {
    if (a.masked_.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < b.size(); ++i) {
        // Unmasks one byte at a time, so comparing never builds the plain text in memory.
        if (static_cast<char>(a.masked_[i] ^ a.mask_[i]) != b[i]) {
            return false;
        }
    }
    return true;
}

} // namespace ringside
