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
std::string ParsePositiveNumber(std::string_view text, std::string_view unit, double& out);
std::string ParsePositiveCount(std::string_view text, std::string_view unit, int& out);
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
                               const std::string& unit, const std::string& description);
CLI::Option* AddPositiveCount(CLI::App& cli, const std::string& name, int& target, const std::string& unit,
                              const std::string& description);
CLI::Option* AddSeed(CLI::App& cli, const std::string& name, std::uint64_t& target,
                     const std::string& description);
CLI::Option* AddText(CLI::App& cli, const std::string& name, std::string& target, const std::string& expected,
                     const std::string& description, TextCheck accept = {});

} // namespace ringside
