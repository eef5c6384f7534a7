#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace ringside {

// Integers, floats and texts by key in a readable <data folder>/preferences.json (one flat
// object). Changes are made in memory and the file is rewritten durably (temporary file, flush,
// rename, flush of the folder) by Flush, which the game calls at the end of every frame that
// changed something. For small, unprotected state such as the enemy looks per level.
class PlainPreferences {
public:
    PlainPreferences() = default;
    ~PlainPreferences() { Flush(); }
    PlainPreferences(const PlainPreferences&) = delete;
    PlainPreferences& operator=(const PlainPreferences&) = delete;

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

    // A change is made in memory at once and reaches the disk with the next Flush. False when it
    // is refused, with an error logged: the preferences are not open, or a float is not finite.
    bool SetInt(std::string_view key, std::int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetText(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Rewrites the file once with every change made since the last flush; nothing is written when
    // nothing changed. A failed write raises its alert (SaveAlerts) and keeps the changes in
    // memory; the next flush after another change writes them all. False while memory holds
    // changes the file does not.
    bool Flush();
    bool HasUnsavedChanges() const { return pending_ || dirty_; }

    static constexpr const char* FileName = "preferences.json";
    static constexpr std::size_t MaxFileBytes = 1u << 20;

private:
    using Value = std::variant<std::int32_t, float, std::string>;

    // Empty when the text is a valid preferences file, else why not.
    std::string Parse(const std::string& text);
    bool Save();
    bool Change(std::string_view key, Value value);

    std::string path_;
    bool open_ = false;
    bool pending_ = false; // changes made since the last flush
    bool dirty_ = false;   // memory holds changes a failed write did not store
    std::map<std::string, Value, std::less<>> values_;
};

} // namespace ringside
