/*
 * Gathers named settings from the command line, the environment and a JSON file, and finds the
 * folder that holds the file. Load fills the environment and file maps, which later lookups read
 * without touching the disk or the process environment again. Get, SourceOf and FileOf check the
 * sources in the same order, so a reported origin matches the value in use; a change to that order
 * must be made in all three.
 */
#include "platform/services/Settings.h"

#include "platform/engine/JsonReader.h"
#include "platform/services/DurableFile.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

// The process environment: a null-terminated array of NAME=value texts.
extern char** environ;

namespace ringside {
namespace {

constexpr std::string_view EnvironmentPrefix = "RINGSIDE_";

std::string DefaultDataFolder(std::string& error) {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        return (std::filesystem::path(xdg) / "ringside").string();
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        error = "cannot find the data folder: neither XDG_DATA_HOME nor HOME is set (use --data-dir)";
        return {};
    }
    return (std::filesystem::path(home) / ".local" / "share" / "ringside").string();
}

// Returns an empty text when the folder is there or was created, missing parents included. The
// error_code overloads turn file system failures into a returned message instead of an exception.
std::string EnsureFolder(const std::string& folder) {
    std::error_code ec;
    const auto status = std::filesystem::status(folder, ec);
    if (std::filesystem::exists(status)) {
        if (!std::filesystem::is_directory(status)) {
            return fmt::format("data folder {} exists but is not a folder", folder);
        }
        return {};
    }
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        return fmt::format("cannot create data folder {}: {}", folder, ec.message());
    }
    return {};
}

} // namespace

// The cast to unsigned char is needed because toupper is undefined for negative values. Characters
// without an upper case, such as the underscore, pass unchanged.
std::string Settings::EnvironmentName(std::string_view name) {
    std::string result(EnvironmentPrefix);
    for (const char c : name) {
        result.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    return result;
}

std::string Settings::FolderFor(const std::optional<std::string>& dataDirOverride, std::string& error) {
    return dataDirOverride ? *dataDirOverride : DefaultDataFolder(error);
}

std::string Settings::Load(std::optional<std::string> dataDirOverride) {
    // Everything from an earlier load goes first, and the two paths are set only at the end, so a
    // failed reload leaves DataFolder empty. overrides_ is left alone.
    dataFolder_.clear();
    filePath_.clear();
    fileValues_.clear();
    environment_.clear();

    std::string error;
    std::string folder = dataDirOverride ? *dataDirOverride : DefaultDataFolder(error);
    if (!error.empty()) {
        return error;
    }
    if (folder.empty()) {
        return "the data folder given is an empty path";
    }
    error = EnsureFolder(folder);
    if (!error.empty()) {
        return error;
    }

    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        // The split is at the first equals sign, so RINGSIDE_STORE_KEY=a=b gives the value a=b.
        // Entries without the prefix or with nothing after the sign are skipped.
        const auto equals = text.find('=');
        if (equals == std::string_view::npos || !text.starts_with(EnvironmentPrefix) ||
            equals + 1 == text.size()) {
            continue;
        }
        environment_.emplace(std::string(text.substr(0, equals)), std::string(text.substr(equals + 1)));
    }

    const std::string path = (std::filesystem::path(folder) / FileName).string();
    error = ReadFile(path);
    // ReadFile adds values as it goes, so an error at the third setting leaves two behind; they
    // are dropped along with the environment snapshot.
    if (!error.empty()) {
        fileValues_.clear();
        environment_.clear();
        return error;
    }
    dataFolder_ = std::move(folder);
    filePath_ = path;
    return {};
}

std::string Settings::ReadFile(const std::string& path) {
    std::string contents;
    std::string error;
    const auto status = DurableFile::Read(path, contents, error, MaxFileBytes);
    // Having no settings file is normal and simply gives no file values; a file that exists but
    // cannot be read is an error.
    if (status == DurableFile::ReadStatus::Missing) {
        return {};
    }
    if (status == DurableFile::ReadStatus::Failed) {
        return fmt::format("settings file: {}", error);
    }
    nlohmann::json document;
    if (const std::string reason = JsonReader::Parse(contents, document); !reason.empty()) {
        return fmt::format("settings file {} is not valid JSON: {}", path, reason);
    }
    if (!document.is_object()) {
        return fmt::format("settings file {} must hold one object of named texts, found {}", path,
                           document.type_name());
    }
    for (const auto& [name, value] : document.items()) {
        // One value that is not a text fails the whole load. The message gives the setting's name
        // and the type found, not the value.
        if (!value.is_string()) {
            return fmt::format("settings file {}: setting {} must be a text, found {}", path,
                               JsonReader::QuoteText(name), value.type_name());
        }
        fileValues_.emplace(name, value.get<std::string>());
    }
    return {};
}

// The environment is searched by upper-cased name, the other two by exact name: Get("Store_Key")
// matches RINGSIDE_STORE_KEY but not store_key in the file.
std::optional<std::string> Settings::Get(std::string_view name) const {
    if (const auto it = overrides_.find(name); it != overrides_.end()) {
        return it->second;
    }
    if (const auto it = environment_.find(EnvironmentName(name)); it != environment_.end()) {
        return it->second;
    }
    if (const auto it = fileValues_.find(name); it != fileValues_.end()) {
        return it->second;
    }
    return std::nullopt;
}

// The whole value must match one of the words after lower-casing: "YES" is on, while " yes" with a
// leading space is an error. On an error out keeps its former value.
std::string Settings::GetSwitch(std::string_view name, bool absentValue, bool& out) const {
    const std::optional<std::string> value = Get(name);
    if (!value) {
        out = absentValue;
        return {};
    }
    std::string lower;
    for (const char c : *value) {
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    for (const char* on : {"true", "on", "yes", "1"}) {
        if (lower == on) {
            out = true;
            return {};
        }
    }
    for (const char* off : {"false", "off", "no", "0"}) {
        if (lower == off) {
            out = false;
            return {};
        }
    }
    return fmt::format("{}: expected true or false, got {}", SourceOf(name), JsonReader::QuoteText(*value));
}

// Takes effect at once, without another Load; a second override of the same name replaces the
// first.
void Settings::Override(std::string_view name, std::string value) {
    overrides_.insert_or_assign(std::string(name), std::move(value));
}

// Also empty when the name is set nowhere or an override hides the file's value.
std::string Settings::FileOf(std::string_view name) const {
    if (overrides_.contains(name)) {
        return {};
    }
    return !environment_.contains(EnvironmentName(name)) && fileValues_.contains(name) ? filePath_
                                                                                       : std::string();
}

std::string Settings::SourceOf(std::string_view name) const {
    if (overrides_.contains(name)) {
        return fmt::format("command-line value of setting \"{}\"", name);
    }
    const std::string variable = EnvironmentName(name);
    if (environment_.contains(variable)) {
        return fmt::format("environment variable {}", variable);
    }
    if (fileValues_.contains(name)) {
        return fmt::format("setting \"{}\" of {}", name, filePath_);
    }
    // Reached when no source has the name, so a message can still say which setting is meant.
    return fmt::format("setting \"{}\"", name);
}

} // namespace ringside
