/*
 * Reads flag values strictly and hooks those readers into CLI11. The Parse functions do the
 * checking and know nothing of the command line: each returns a message, or an empty text after
 * setting its output. The Add functions wrap one of them in a closure over the caller's variable
 * and pass it to AddParsed, which registers the option and turns a message into a ValidationError.
 * The variables are written during parsing, so they must outlive it, and a refused value leaves
 * them unchanged.
 */
#include "app/FlagValues.h"

#include "platform/engine/Portability.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace ringside {
namespace {

constexpr std::size_t kQuotedLength = 32;

template <typename Parse>
CLI::Option* AddParsed(CLI::App& cli, const std::string& name, const std::string& description,
                       const std::string& typeName, Parse parse) {
    // The callback runs later, when the command line is parsed, so it holds its own copies of the
    // name and the parser. If several values were collected, the last one counts.
    CLI::Option* option = cli.add_option(
        name,
        [name, parse](const CLI::results_t& results) {
            // An empty value reaches here unvalidated (the parser treats it as a separator).
            const std::string text = results.empty() ? std::string() : results.back();
            if (std::string error = parse(text); !error.empty()) {
                throw CLI::ValidationError(name, error);
            }
            return true;
        },
        description);
    option->type_name(typeName);
    return option;
}

// from_chars succeeds on a leading number and stops there, so "12abc" is refused only by checking
// that it reached the end.
bool WholeMatch(std::string_view text, const std::from_chars_result& result) {
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

} // namespace

std::string QuoteValue(std::string_view text) {
    std::string quoted = "'";
    for (std::size_t i = 0; i < text.size() && i < kQuotedLength; ++i) {
        // As a signed char, a byte from 0x80 up would be negative and pass for a control
        // character, turning UTF-8 text into question marks.
        const auto c = static_cast<unsigned char>(text[i]);
        quoted += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
    }
    // A text of 40 bytes shows its first 32 and then the dots, which tell the reader that it was
    // cut.
    quoted += text.size() > kQuotedLength ? "...'" : "'";
    return quoted;
}

std::string ParseNumberInRange(std::string_view text, double min, double max, double& out) {
    // ParseDouble takes a leading minus; a flag's number is written without a sign.
    const std::optional<double> value =
        !text.empty() && text.front() != '-' ? ParseDouble(text) : std::optional<double>();
    if (!value || *value < min || *value > max) {
        return "got " + QuoteValue(text);
    }
    out = *value;
    return {};
}

std::string ParsePositiveNumber(std::string_view text, std::string_view unit, double max, double& out) {
    double value = 0.0;
    // The range check admits 0 itself, so zero is refused separately. Its shorter message is
    // dropped for one that names the unit and the limit.
    if (!ParseNumberInRange(text, 0.0, max, value).empty() || value <= 0.0) {
        return fmt::format("expected a positive number of {} up to {}, got {}", unit, max, QuoteValue(text));
    }
    out = value;
    return {};
}

std::string ParsePositiveCount(std::string_view text, std::string_view unit, int max, int& out) {
    int value = 0;
    // A number too large for an int comes back as an error from from_chars, so it is refused like
    // any other bad text and never wraps.
    if (!WholeMatch(text, std::from_chars(text.data(), text.data() + text.size(), value)) || value <= 0 ||
        value > max) {
        return fmt::format("expected a whole number of {} from 1 to {}, got {}", unit, max, QuoteValue(text));
    }
    out = value;
    return {};
}

std::string ParseSeed(std::string_view text, std::uint64_t& out) {
    std::uint64_t value = 0;
    // from_chars refuses a minus sign for an unsigned type instead of wrapping it.
    if (!WholeMatch(text, std::from_chars(text.data(), text.data() + text.size(), value))) {
        return "expected a whole number from 0 to " +
               std::to_string(std::numeric_limits<std::uint64_t>::max()) + ", got " + QuoteValue(text);
    }
    out = value;
    return {};
}

std::string ParseText(std::string_view text, std::string_view expected, std::string& out,
                      const TextCheck& accept) {
    // An empty `accept` means no further check; calling it would throw.
    if (text.empty() || (accept && !accept(std::string(text)))) {
        return "expected " + std::string(expected) + ", got " + QuoteValue(text);
    }
    out = std::string(text);
    return {};
}

CLI::Option* AddPositiveNumber(CLI::App& cli, const std::string& name, double& target,
                               const std::string& unit, double max, const std::string& description) {
    // Only the target is captured by reference; the unit is copied because the caller's string may
    // be gone by the time of parsing.
    return AddParsed(cli, name, description, "NUMBER", [&target, unit, max](const std::string& text) {
        return ParsePositiveNumber(text, unit, max, target);
    });
}

CLI::Option* AddPositiveCount(CLI::App& cli, const std::string& name, int& target, const std::string& unit,
                              int max, const std::string& description) {
    return AddParsed(cli, name, description, "N", [&target, unit, max](const std::string& text) {
        return ParsePositiveCount(text, unit, max, target);
    });
}

CLI::Option* AddSeed(CLI::App& cli, const std::string& name, std::uint64_t& target,
                     const std::string& description) {
    return AddParsed(cli, name, description, "N",
                     [&target](const std::string& text) { return ParseSeed(text, target); });
}

CLI::Option* AddText(CLI::App& cli, const std::string& name, std::string& target, const std::string& expected,
                     const std::string& description, TextCheck accept) {
    return AddParsed(cli, name, description, "TEXT", [&target, expected, accept](const std::string& text) {
        return ParseText(text, expected, target, accept);
    });
}

} // namespace ringside
