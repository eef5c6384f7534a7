#include "platform/engine/JsonReader.h"

#include <array>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace ringside {
namespace {

// Finds the first place where brackets nest deeper than the limit, ignoring brackets in texts.
// Returns the 1-based line of it, or 0 when the nesting stays within the limit. Most characters
// are none of the few that matter, and are passed over by one table look-up.
std::size_t LineTooDeep(std::string_view text, int limit) {
    static constexpr auto kMatters = [] {
        std::array<bool, 256> matters{};
        for (const unsigned char c : std::string_view("\n\"\\[]{}")) {
            matters[c] = true;
        }
        return matters;
    }();
    int depth = 0;
    bool inText = false;
    bool escaped = false;
    std::size_t line = 1;
    for (const char c : text) {
        if (!kMatters[static_cast<unsigned char>(c)]) {
            escaped = false;
            continue;
        }
        if (c == '\n') {
            ++line;
        }
        if (inText) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inText = false;
            }
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                return line;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return 0;
}

std::string Shortened(std::string_view text, std::size_t limit) {
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        out += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
    }
    if (text.size() > limit) {
        out += "...";
    }
    return out;
}

} // namespace

std::string JsonReader::Parse(std::string_view text, nlohmann::json& out) {
    if (const std::size_t line = LineTooDeep(text, MaxDepth); line > 0) {
        return fmt::format("nested deeper than {} levels at line {}", MaxDepth, line);
    }
    try {
        out = nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        // A parse error, a number out of range (out_of_range.406), or no memory left.
        std::string_view what = e.what();
        if (const auto end = what.find("] "); what.starts_with("[json.exception.") && end != std::string_view::npos) {
            what.remove_prefix(end + 2);
        }
        // The reader quotes the token it stopped in, which can be a whole line of text.
        return Shortened(what, 2 * MaxExcerpt + 80);
    }
    return {};
}

std::string JsonReader::Excerpt(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::array:
        return fmt::format("a list of {} entries", value.size());
    case nlohmann::json::value_t::object:
        return fmt::format("an object of {} keys", value.size());
    case nlohmann::json::value_t::string:
        return QuoteText(value.get_ref<const std::string&>());
    default:
        return value.dump(); // a number, true, false or null: short
    }
}

std::string JsonReader::QuoteText(std::string_view text) {
    return "\"" + Shortened(text, MaxExcerpt) + "\"";
}

} // namespace ringside
