#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ringside {

// Named text settings (keys and identifiers of outside services) and the data folder.
// Values come from <data folder>/settings.json, a flat object of texts; an environment variable
// RINGSIDE_<NAME> (the name upper-cased, e.g. store_key ← RINGSIDE_STORE_KEY) overrides the file.
// An empty variable counts as unset. A value given on the command line (Override) wins over both.
class Settings {
public:
    // Data folder: dataDirOverride when given, else $XDG_DATA_HOME/ringside, else
    // ~/.local/share/ringside; it is created when missing. Reads settings.json once and takes a
    // snapshot of the environment. Returns an empty text on success, otherwise the error naming
    // the path and what is wrong.
    std::string Load(std::optional<std::string> dataDirOverride);
    // The data folder Load would use, without creating it or reading anything; empty with `error` set
    // when neither variable names one.
    static std::string FolderFor(const std::optional<std::string>& dataDirOverride, std::string& error);

    std::optional<std::string> Get(std::string_view name) const;

    // A yes/no setting: "true", "on", "yes" or "1" is on; "false", "off", "no" or "0" is off (any
    // case); absent is `absentValue`. Returns an empty text and sets `out`, or the error naming where
    // the value comes from and what it is.
    std::string GetSwitch(std::string_view name, bool absentValue, bool& out) const;

    // A value from the command line for this run; it is never written to the settings file. Kept
    // by later loads.
    void Override(std::string_view name, std::string value);

    // Where the value of a setting comes from, for error messages that must not show the value.
    std::string SourceOf(std::string_view name) const;

    // The settings file when the value of name comes from it (not the environment), else empty.
    std::string FileOf(std::string_view name) const;

    // Empty until Load succeeded.
    const std::string& DataFolder() const { return dataFolder_; }

    static std::string EnvironmentName(std::string_view name);

    static constexpr const char* FileName = "settings.json";
    static constexpr std::size_t MaxFileBytes = 64u << 10;

private:
    std::string ReadFile(const std::string& path);

    std::string dataFolder_;
    std::string filePath_;
    std::map<std::string, std::string, std::less<>> fileValues_;
    // Keyed by variable name (RINGSIDE_...).
    std::map<std::string, std::string, std::less<>> environment_;
    std::map<std::string, std::string, std::less<>> overrides_;
};

} // namespace ringside
