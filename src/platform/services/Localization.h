#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace ringside {

// Translates the game's terms into the current language. A missing term reads as the term
// itself and logs one warning per term, so a gap in the table shows on screen, not as a blank.
class Localization {
public:
    // Loads a table of the form {"English": {"Round_phrase": "ROUND", ...}, ...}.
    // Returns an empty text on success, otherwise the error (file, key and what was expected).
    std::string LoadTable(const std::string& path);

    // Selects a language of the table; an unknown name keeps every term untranslated.
    void SetLanguage(std::string_view language);
    const std::string& CurrentLanguage() const { return language_; }

    std::string Translate(std::string_view term);

    // The service the game uses; the app loads its table at start-up.
    static Localization& Instance();

private:
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> tables_;
    std::string language_ = "English";
    std::set<std::string, std::less<>> warned_;
};

} // namespace ringside
