#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace ringside {

// Reads JSON text the game does not control (assets, preferences, settings) without letting it crash
// the game: every exception of the reader is caught, nesting is bounded before the reader sees it
// (printing or copying a deeply nested value recurses and overflows the stack), and messages stay
// one short line.
class JsonReader {
public:
    // Deeper than any data file of the game needs (the deepest is 6); checked before parsing.
    static constexpr int MaxDepth = 64;
    // The longest excerpt of a wrong value or of an error message quoted in a message.
    static constexpr std::size_t MaxExcerpt = 48;

    // Parses `text` into `out`. Returns an empty text, or why it is not acceptable: a syntax error
    // with its line and column, a number out of range ("number overflow parsing '1e400'"), nesting
    // deeper than MaxDepth, a key that one object holds twice (naming where). The reason is short and
    // has no library prefix.
    static std::string Parse(std::string_view text, nlohmann::json& out);

    // A short, non-recursive description of a value for an error message: scalars as written (texts
    // cut to MaxExcerpt characters), lists and objects by their size ("a list of 3 entries").
    static std::string Excerpt(const nlohmann::json& value);

    // `text` in double quotes, cut to MaxExcerpt characters, control characters shown as '?'.
    static std::string QuoteText(std::string_view text);
};

} // namespace ringside
