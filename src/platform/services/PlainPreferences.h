#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace ringside {

// Integers, floats and texts by key in a readable <data folder>/preferences.json (one flat
// object), rewritten durably (temporary file, flush, rename, flush of the folder) on every set.
// For small, unprotected state such as the enemy looks per level.
class PlainPreferences {
public:
    // Returns an empty text on success, otherwise the error naming the path (unreadable file,
    // unwritable folder). A file that does not parse is not an error: it is moved aside as
    // preferences.json.corrupt-<UTC stamp>, reported (SaveAlerts), and the preferences start empty.
    // A symbolic link at the file's path is followed once here, and saves update its target.
    std::string Open(const std::string& dataFolder);
    bool IsOpen() const { return open_; }
    const std::string& Path() const { return path_; }

    // An absent key, or one holding another type, reads as the default; an integer reads as a
    // float too.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetText(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

    // Durable when they return true; on false the error is logged and the value kept in memory.
    bool SetInt(std::string_view key, std::int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetText(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    static constexpr const char* FileName = "preferences.json";
    static constexpr std::size_t MaxFileBytes = 1u << 20;

private:
    using Value = std::variant<std::int32_t, float, std::string>;

    // Empty when the text is a valid preferences file, else why not.
    std::string Parse(const std::string& text);
    bool Save();

    std::string path_;
    bool open_ = false;
    std::map<std::string, Value, std::less<>> values_;
};

} // namespace ringside
