/*
 * Reads a JSON file of texts into a map from language to term to text, and answers lookups from it
 * in the selected language. LoadTable builds the whole map aside and installs it only when every
 * entry has passed, so lookups see either the old table or the complete new one. Translate needs
 * both the table and the language, which can be set in either order.
 */
#include "platform/services/Localization.h"

#include "platform/engine/FileReader.h"
#include "platform/engine/JsonReader.h"
#include "platform/engine/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace ringside {
namespace {
// The table holds a few hundred short texts per language.
constexpr std::size_t MaxTableBytes = 4 * 1024 * 1024;
} // namespace

Localization& Localization::Instance() {
    static Localization instance;
    return instance;
}

std::string Localization::LoadTable(const std::string& path) {
    std::string contents;
    std::string error;
    switch (FileReader::Read(path, MaxTableBytes, contents, error)) {
    case FileReader::Status::Missing:
        return fmt::format("{}: cannot be read: it does not exist", path);
    case FileReader::Status::Failed:
        return error;
    case FileReader::Status::Ok:
        break;
    }
    nlohmann::json json;
    if (const std::string reason = JsonReader::Parse(contents, json); !reason.empty()) {
        return fmt::format("{}: not valid JSON ({})", path, reason);
    }
    if (!json.is_object()) {
        return fmt::format("{}: expected an object of languages", path);
    }
    decltype(tables_) tables;
    for (const auto& [language, terms] : json.items()) {
        if (!terms.is_object()) {
            return fmt::format("{}: language {}: expected an object of terms, found {}", path,
                               JsonReader::QuoteText(language), JsonReader::Excerpt(terms));
        }
        // Creates the language even when it has no terms; every lookup in it then falls back to
        // the term.
        auto& table = tables[language];
        for (const auto& [term, text] : terms.items()) {
            if (!text.is_string()) {
                return fmt::format("{}: term {} of {}: expected a text, found {}", path, JsonReader::QuoteText(term),
                                   JsonReader::QuoteText(language), JsonReader::Excerpt(text));
            }
            table[term] = text.get<std::string>();
        }
    }
    tables_ = std::move(tables);
    return {};
}

void Localization::SetLanguage(std::string_view language) {
    language_ = std::string(language);
}

std::string Localization::Translate(std::string_view term) {
    if (auto table = tables_.find(language_); table != tables_.end()) {
        // The comparator is transparent, so the string_view is looked up without building a
        // std::string.
        if (auto entry = table->second.find(term); entry != table->second.end()) {
            return entry->second;
        }
    }
    // insert reports true only for a term not seen before. The set is keyed by term alone and is
    // kept when the language changes, so a term reported in one language stays quiet in the next.
    if (warned_.insert(std::string(term)).second) {
        Log::Warning(fmt::format("Localization: no translation of \"{}\" in {}", term, language_));
    }
    return std::string(term);
}

} // namespace ringside
