#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace CLI {
class App;
class Option;
} // namespace CLI

namespace ringside {

// Command-line values read strictly: the parser's own conversions accept "nan", wrap "-1" into a huge
// unsigned number, clamp what is out of range and read an empty value as zero. These refuse all of
// that with one short line naming the flag, what it expects and (an excerpt of) what it got.

// Each parser returns an empty string and sets `out` on success, else the message (without the flag).
// Every number has an upper bound: a value past what a run can use ("--seconds 1e308") would run for
// ever or ask for more than the machine holds.
// Decimal only: no sign, blank, hexadecimal, inf or nan; out of range (1e400, 1e-400) is refused.
std::string ParseNumberInRange(std::string_view text, double min, double max, double& out);
// Above 0 and at most `max`.
std::string ParsePositiveNumber(std::string_view text, std::string_view unit, double max, double& out);
// A whole number from 1 to `max`.
std::string ParsePositiveCount(std::string_view text, std::string_view unit, int max, int& out);
std::string ParseSeed(std::string_view text, std::uint64_t& out);
// `expected` completes "expected ...": "a folder", "finish, skip, fail or none". Empty text is refused,
// and so is text that `accept`, when given, turns down.
using TextCheck = std::function<bool(const std::string&)>;
std::string ParseText(std::string_view text, std::string_view expected, std::string& out,
                      const TextCheck& accept = {});

// The text quoted for a message: at most a few dozen characters, control characters shown as '?'.
std::string QuoteValue(std::string_view text);

// Options that use the parsers above; a refused value ends parsing with a CLI::ValidationError
// ("--seconds: expected a positive number of seconds, got 'nan'").
CLI::Option* AddPositiveNumber(CLI::App& cli, const std::string& name, double& target,
                               const std::string& unit, double max, const std::string& description);
CLI::Option* AddPositiveCount(CLI::App& cli, const std::string& name, int& target, const std::string& unit,
                              int max, const std::string& description);
CLI::Option* AddSeed(CLI::App& cli, const std::string& name, std::uint64_t& target,
                     const std::string& description);
CLI::Option* AddText(CLI::App& cli, const std::string& name, std::string& target, const std::string& expected,
                     const std::string& description, TextCheck accept = {});

} // namespace ringside
