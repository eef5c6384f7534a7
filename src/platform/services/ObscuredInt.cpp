#include "platform/services/ObscuredInt.h"

#include <sodium.h>

namespace ringside {

void ObscuredInt::Set(std::int32_t value) {
    // The engine's own randomness: the game's seeded generator must not be drawn from here.
    [[maybe_unused]] static const bool ready = sodium_init() >= 0;
    key_ = randombytes_random();
    masked_ = static_cast<std::uint32_t>(value) ^ key_;
}

ObscuredInt& ObscuredInt::operator=(const ObscuredInt& other) {
    Set(other.Get());
    return *this;
}

ObscuredInt& ObscuredInt::operator=(std::int32_t value) {
    Set(value);
    return *this;
}

// Wrapping arithmetic, as on the hardware: never undefined behaviour on overflow.
ObscuredInt& ObscuredInt::operator+=(std::int32_t amount) {
    Set(static_cast<std::int32_t>(static_cast<std::uint32_t>(Get()) + static_cast<std::uint32_t>(amount)));
    return *this;
}

ObscuredInt& ObscuredInt::operator-=(std::int32_t amount) {
    Set(static_cast<std::int32_t>(static_cast<std::uint32_t>(Get()) - static_cast<std::uint32_t>(amount)));
    return *this;
}

ObscuredInt& ObscuredInt::operator++() {
    return *this += 1;
}
ObscuredInt& ObscuredInt::operator--() {
    return *this -= 1;
}

ObscuredInt ObscuredInt::operator++(int) {
    ObscuredInt before(*this);
    *this += 1;
    return before;
}

ObscuredInt ObscuredInt::operator--(int) {
    ObscuredInt before(*this);
    *this -= 1;
    return before;
}

} // namespace ringside
