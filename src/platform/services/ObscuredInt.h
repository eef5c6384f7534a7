#pragma once

#include <cstdint>

namespace ringside {

// A 32-bit integer that is never held in memory as itself: it is kept masked with a random key
// that is drawn anew on every write, so a memory scanner finds neither the value nor a stable
// pattern. Reads and writes like a plain int.
class ObscuredInt {
public:
    ObscuredInt(std::int32_t value = 0) { Set(value); }
    ObscuredInt(const ObscuredInt& other) { Set(other.Get()); }
    ObscuredInt& operator=(const ObscuredInt& other);
    ObscuredInt& operator=(std::int32_t value);

    operator std::int32_t() const { return Get(); }
    std::int32_t Get() const { return static_cast<std::int32_t>(masked_ ^ key_); }
    void Set(std::int32_t value);

    ObscuredInt& operator+=(std::int32_t amount);
    ObscuredInt& operator-=(std::int32_t amount);
    ObscuredInt& operator++();
    ObscuredInt operator++(int);
    ObscuredInt& operator--();
    ObscuredInt operator--(int);

private:
    friend struct ObscuredInspector;

    std::uint32_t masked_ = 0;
    std::uint32_t key_ = 0;
};

} // namespace ringside
