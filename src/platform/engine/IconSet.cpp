/*
 * Loads a table of icon names and code points from an asset file and answers look-ups in it. Load
 * fills a local map and moves it into the shared set only after the whole file has passed, so a
 * failed load leaves earlier icons in place. Zero serves as "no icon" throughout, which works
 * because the accepted range excludes it.
 */
#include "platform/engine/IconSet.h"

#include "platform/engine/AssetFile.h"

#include <algorithm>
#include <cctype>

namespace ringside {
namespace {

constexpr unsigned kFirstIcon = 0xE000;
constexpr unsigned kLastIcon = 0xF8FF;

// A code point written as four hexadecimal digits, or 0.
unsigned ParseCodePoint(const std::string& text) {
    // Checking for exactly four hex digits first keeps out signs, spaces and "0x", which stoul
    // would accept, and means it cannot throw. "f041" gives 61505; "0041" parses but lies below
    // the range, so it gives 0.
    if (text.size() != 4 ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); })) {
        return 0;
    }
    const unsigned value = static_cast<unsigned>(std::stoul(text, nullptr, 16));
    return value >= kFirstIcon && value <= kLastIcon ? value : 0;
}

} // namespace

IconSet& IconSet::Instance() {
    static IconSet instance;
    return instance;
}

std::string IconSet::Load(const std::string& path) {
    AssetFile file = AssetFile::Load(path);
    const std::vector<std::string> names = file.Keys("icons");
    decltype(icons_) icons;
    for (const std::string& name : names) {
        const std::string key = "icons." + name;
        const std::string text = file.Text(key);
        if (!file.Ok()) {
            break;
        }
        const unsigned code = ParseCodePoint(text);
        if (code == 0) {
            file.Fail(key, "four hexadecimal digits of a code point from E000 to F8FF");
            break;
        }
        icons[name] = static_cast<std::uint16_t>(code);
    }
    // Skipped after an earlier failure, so a bad first entry is not also reported as an empty
    // list.
    if (file.Ok() && icons.empty()) {
        file.Fail("icons", "at least one icon");
    }
    if (!file.Ok()) {
        return file.Error();
    }
    icons_ = std::move(icons);
    return {};
}

std::uint16_t IconSet::CodePoint(std::string_view name) const {
    const auto it = icons_.find(name);
    return it == icons_.end() ? 0 : it->second;
}

std::vector<std::uint16_t> IconSet::CodePoints() const {
    std::vector<std::uint16_t> codes;
    codes.reserve(icons_.size());
    for (const auto& [name, code] : icons_) {
        codes.push_back(code);
    }
    // Two names may share a code point, and the map is in name order; unique drops only adjacent
    // repeats, so the sort must come first.
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
}

} // namespace ringside
