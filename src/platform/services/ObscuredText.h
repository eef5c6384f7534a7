#pragma once

#include <string>
#include <string_view>

namespace ringside {

// A text that is never held in memory as itself: each byte is masked with a random byte of a
// mask drawn anew on every write. Reads and writes like a std::string.
class ObscuredText {
public:
    ObscuredText() = default;
    ObscuredText(std::string_view value) { Set(value); }
    ObscuredText(const char* value) { Set(value); }
    ObscuredText(const std::string& value) { Set(value); }
    ObscuredText(const ObscuredText& other) { Set(other.Get()); }
    ~ObscuredText();
    ObscuredText& operator=(const ObscuredText& other);
    ObscuredText& operator=(std::string_view value);
    ObscuredText& operator=(const char* value) { return *this = std::string_view(value); }
    ObscuredText& operator=(const std::string& value) { return *this = std::string_view(value); }

    operator std::string() const { return Get(); }
    std::string Get() const;
    void Set(std::string_view value);
    std::size_t Size() const { return masked_.size(); }
    bool Empty() const { return masked_.empty(); }

    friend bool operator==(const ObscuredText& a, std::string_view b);

private:
    friend struct ObscuredInspector;

    std::string masked_;
    std::string mask_;
};

} // namespace ringside
