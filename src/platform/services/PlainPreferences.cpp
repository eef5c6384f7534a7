/*
 * Keeps typed values in a map and stores them as one JSON object. Open settles the path, checks
 * that the folder can be written and fills the map through Parse. Setters go through Change, which
 * updates the map and sets pending_; deletions set it directly. Flush then has Save rewrite the
 * whole file, however many changes were made. A failed write sets dirty_, which stays set until a
 * later Save succeeds.
 */
#include "platform/services/PlainPreferences.h"

#include "platform/engine/JsonReader.h"
#include "platform/engine/Log.h"
#include "platform/engine/Portability.h"
#include "platform/services/DurableFile.h"
#include "platform/services/SaveAlerts.h"

#include <cmath>
#include <filesystem>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace ringside {

// May be called again for another folder: Flush first writes pending changes to the old path,
// before path_ and the map are replaced. open_ stays false on every error return, so Flush writes
// nothing and Change refuses new values.
std::string PlainPreferences::Open(const std::string& dataFolder) {
    Flush();
    open_ = false;
    pending_ = false;
    dirty_ = false;
    values_.clear();
    std::string error =
        DurableFile::ResolveWriteTarget((std::filesystem::path(dataFolder) / FileName).string(), path_);
    if (!error.empty()) {
        return fmt::format("preferences file: {}", error);
    }
    // Needs the resolved path_, because temporaries lie beside the link's target. No signature is
    // passed, so nothing is removed when that target is outside the data folder.
    DurableFile::RemoveStaleTemporaries(path_, dataFolder);
    std::error_code sizeError;
    const auto existing = std::filesystem::file_size(path_, sizeError);
    // Asks for room for a file of the present size, but at least 512 bytes: a 3000-byte file asks
    // for 3000, a missing or 40-byte one for 512.
    error = DurableFile::PrepareFolder(path_, sizeError ? 512 : std::max<std::size_t>(existing, 512));
    if (!error.empty()) {
        return error;
    }
    std::string text;
    const auto status = DurableFile::Read(path_, text, error, MaxFileBytes);
    // A file that cannot be read stays where it is and stops the opening; only one that was read
    // and failed to parse is moved aside. A missing file simply leaves the map empty.
    if (status == DurableFile::ReadStatus::Failed) {
        return fmt::format("preferences file: {}", error);
    }
    if (status == DurableFile::ReadStatus::Ok) {
        const std::string reason = Parse(text);
        if (!reason.empty()) {
            // Parse may have stored the keys that came before the bad one.
            values_.clear();
            std::string movedTo;
            error = DurableFile::MoveAside(path_, movedTo);
            // Opening stops here, since a later Save would otherwise replace the broken file and
            // lose its contents.
            if (!error.empty()) {
                return fmt::format("preferences file {} is broken ({}) and could not be moved aside: {}",
                                   path_, reason, error);
            }
            SaveAlerts::Raise({SaveAlertKind::MovedAside, path_, movedTo, 0,
                               fmt::format("preferences file {} is broken ({}); moved it aside as {} and "
                                           "started with empty preferences",
                                           path_, reason, movedTo),
                               SaveAlertSource::Preferences});
        }
    }
    open_ = true;
    return {};
}

// Adds to values_ while it reads and stops at the first entry it cannot accept, so the caller
// starts with an empty map and clears it on failure.
std::string PlainPreferences::Parse(const std::string& text) {
    nlohmann::json document;
    if (const std::string reason = JsonReader::Parse(text, document); !reason.empty()) {
        return fmt::format("not valid JSON: {}", reason);
    }
    if (!document.is_object()) {
        return fmt::format("expected one object of keys, found {}", document.type_name());
    }
    for (const auto& [key, value] : document.items()) {
        if (value.is_number_integer()) {
            // The JSON library parses non-negative integers as unsigned and negative ones as
            // signed, so each branch needs one bound. 2147483647 and -2147483648 fit; 2147483648
            // does not.
            const bool fits = value.is_number_unsigned()
                                  ? value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                                  : value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min();
            if (!fits) {
                return fmt::format("{} is an integer outside the 32-bit range", JsonReader::QuoteText(key));
            }
            values_.emplace(key, static_cast<std::int32_t>(value.get<std::int64_t>()));
        } else if (value.is_number_float()) {
            const double number = value.get<double>();
            // Written as a negated comparison so that NaN is refused as well.
            if (!(std::fabs(number) <= std::numeric_limits<float>::max())) {
                return fmt::format("{} is a number outside the float range", JsonReader::QuoteText(key));
            }
            values_.emplace(key, static_cast<float>(number));
        } else if (value.is_string()) {
            values_.emplace(key, value.get<std::string>());
        } else {
            // true, null, arrays and nested objects end up here, and one such entry makes the
            // whole file count as broken.
            return fmt::format("{} must be a number or a text, found {}", JsonReader::QuoteText(key),
                               value.type_name());
        }
    }
    return {};
}

bool PlainPreferences::Save() {
    if (!open_) {
        Log::Error("preferences: write before the preferences were opened");
        return false;
    }
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        if (const auto* number = std::get_if<float>(&value)) {
            // The shortest decimal that reads back as the same float, so 0.1f is written as 0.1.
            const std::string shortest = fmt::format("{}", *number);
            // Widening 0.1f directly would write 0.10000000149011612. The value stays a double, so
            // 2.0f is written as 2.0 and is read back as a float, not as an integer.
            document[key] = ParseDouble(shortest).value_or(static_cast<double>(*number));
        } else {
            std::visit([&document, &key = key](const auto& v) { document[key] = v; }, value);
        }
    }
    // Keys are sorted and indented so the file stays readable and diffs stay small.
    std::string text = document.dump(2) + "\n";
    const std::string error = DurableFile::Replace(path_, text, 0644);
    if (!error.empty()) {
        // Copied first, because building the message and raising the alert may change errno.
        const int failedErrno = errno;
        SaveAlerts::Raise(
            {SaveAlertKind::SaveFailed,
             path_,
             {},
             failedErrno,
             fmt::format("preferences: write failed, the change is kept in memory only: {}", error),
             SaveAlertSource::Preferences});
        // Flush has already cleared pending_, so this flag is what still marks the map as newer
        // than the file.
        dirty_ = true;
        return false;
    }
    dirty_ = false;
    SaveAlerts::SaveSucceeded(path_);
    return true;
}

bool PlainPreferences::Flush() {
    if (pending_ && open_) {
        // Cleared before the attempt, so a failed write is not repeated on every flush; the next
        // change sets it again.
        pending_ = false;
        Save();
    }
    return !HasUnsavedChanges();
}

bool PlainPreferences::Change(std::string_view key, Value value) {
    if (!open_) {
        Log::Error(fmt::format("preferences: write of \"{}\" before the preferences were opened", key));
        return false;
    }
    // While dirty_ is set, even an equal value counts as a change, so setting the same value again
    // makes the next Flush retry the failed write. Otherwise an equal value causes no write.
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else if (dirty_ || !(it->second == value)) {
        it->second = std::move(value);
    } else {
        return true; // no change
    }
    pending_ = true;
    return true;
}

// get_if gives null for another type, so a stored 2.5 reads as the default here and is not
// rounded.
std::int32_t PlainPreferences::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto it = values_.find(key);
    const auto* value = it == values_.end() ? nullptr : std::get_if<std::int32_t>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

float PlainPreferences::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return defaultValue;
    }
    if (const auto* value = std::get_if<float>(&it->second)) {
        return *value;
    }
    // A whole number typed into the file by hand, such as 1 instead of 1.0, is stored as an
    // integer and still works as a float setting.
    if (const auto* value = std::get_if<std::int32_t>(&it->second)) {
        return static_cast<float>(*value);
    }
    return defaultValue;
}

std::string PlainPreferences::GetText(std::string_view key, std::string_view defaultValue) const {
    const auto it = values_.find(key);
    const auto* value = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : std::string(defaultValue);
}

bool PlainPreferences::SetInt(std::string_view key, std::int32_t value) {
    return Change(key, value);
}

bool PlainPreferences::SetFloat(std::string_view key, float value) {
    // JSON has no form for NaN or infinity; the library would write null, which Parse rejects at
    // the next start.
    if (!std::isfinite(value)) {
        Log::Error(fmt::format("preferences: \"{}\" cannot hold a number that is not finite", key));
        return false;
    }
    return Change(key, value);
}

bool PlainPreferences::SetText(std::string_view key, std::string_view value) {
    // The map needs its own copy, since the view may not outlive the call.
    return Change(key, std::string(value));
}

bool PlainPreferences::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    // Deleting an absent key succeeds without causing a write.
    if (it == values_.end()) {
        return true;
    }
    values_.erase(it);
    pending_ = true;
    return true;
}

bool PlainPreferences::DeleteAll() {
    values_.clear();
    // Set even if the map was already empty, so the next Flush on open preferences writes an empty
    // object.
    pending_ = true;
    return true;
}

} // namespace ringside
