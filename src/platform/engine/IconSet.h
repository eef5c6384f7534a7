#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ringside {

// The icons of the interface's icon font that the game shows, by the font's own names ("paid",
// "sports_mma") mapped to their code points. An image names its icon; the painter bakes exactly these
// glyphs into the font atlas, so the list stays the few dozen the game uses, not the font's thousands.
class IconSet {
public:
    // Loads {"icons": {"paid": "f041", ...}}: hexadecimal code points of the font's private-use range
    // (E000-F8FF, which never clashes with the text glyphs they are merged with). Path relative to the
    // assets folder, or absolute. Returns an empty text, or the error naming the file, the key and
    // what was expected; on error the set keeps what it held.
    std::string Load(const std::string& path);

    // 0 when the name is not in the set.
    std::uint16_t CodePoint(std::string_view name) const;
    // Every code point of the set, ascending, without repeats.
    std::vector<std::uint16_t> CodePoints() const;
    bool Empty() const { return icons_.empty(); }

    // The set the painter draws from; the app loads it at start-up.
    static IconSet& Instance();

private:
    std::map<std::string, std::uint16_t, std::less<>> icons_;
};

} // namespace ringside
