#include "platform/services/Localization.h"

#include "platform/engine/Log.h"

#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>

namespace ringside {

Localization& Localization::Instance() {
    static Localization instance;
    return instance;
}

std::string Localization::LoadTable(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        return fmt::format("{}: cannot be read", path);
    }
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        return fmt::format("{}: not valid JSON ({})", path, e.what());
    }
    if (!json.is_object()) {
        return fmt::format("{}: expected an object of languages", path);
    }
    decltype(tables_) tables;
    for (const auto& [language, terms] : json.items()) {
        if (!terms.is_object()) {
            return fmt::format("{}: key \"{}\": expected an object of terms", path, language);
        }
        auto& table = tables[language];
        for (const auto& [term, text] : terms.items()) {
            if (!text.is_string()) {
                return fmt::format("{}: key \"{}.{}\": expected a text", path, language, term);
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
        if (auto entry = table->second.find(term); entry != table->second.end()) {
            return entry->second;
        }
    }
    if (warned_.insert(std::string(term)).second) {
        Log::Warning(fmt::format("Localization: no translation of \"{}\" in {}", term, language_));
    }
    return std::string(term);
}

} // namespace ringside
