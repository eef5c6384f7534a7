#include "platform/engine/JsonReader.h"

#include <array>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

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

// Thrown from the parser's callback at the second occurrence of a key in one object.
struct DuplicateKey : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Follows the parser through the document: the keys met in each open object, and where it stands
// (object keys and list indices), to name a key that an object holds twice. The levels and their
// texts are reused from object to object, so a document costs no allocation per object; objects of
// data files hold a few dozen keys at most, which a linear search handles.
class KeyWatch {
public:
    bool operator()(int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
        case Event::object_start:
        case Event::array_start:
            if (depth_ == open_.size()) {
                open_.emplace_back();
            }
            open_[depth_].List = event == Event::array_start;
            open_[depth_].Index = 0;
            open_[depth_].KeyCount = 0;
            ++depth_;
            break;
        case Event::key: {
            Level& level = open_[depth_ - 1];
            const std::string& key = parsed.get_ref<const std::string&>();
            for (std::size_t i = 0; i < level.KeyCount; ++i) {
                if (level.Keys[i] == key) {
                    level.Index = i;
                    throw DuplicateKey(fmt::format("the key {} appears twice in one object", Where()));
                }
            }
            if (level.KeyCount == level.Keys.size()) {
                level.Keys.emplace_back();
            }
            level.Keys[level.KeyCount] = key;
            level.Index = level.KeyCount++;
            break;
        }
        case Event::object_end:
        case Event::array_end:
            --depth_;
            Counted();
            break;
        case Event::value:
            Counted();
            break;
        }
        return true;
    }

private:
    struct Level {
        bool List = false;
        std::size_t Index = 0; // the entry being read (a list), or the key's place in Keys (an object)
        std::size_t KeyCount = 0;
        std::vector<std::string> Keys; // the first KeyCount are this object's
    };

    void Counted() {
        if (depth_ > 0 && open_[depth_ - 1].List) {
            ++open_[depth_ - 1].Index;
        }
    }
    std::string Where() const {
        std::string path;
        for (std::size_t d = 0; d < depth_; ++d) {
            const Level& level = open_[d];
            path += (path.empty() ? "" : ".") +
                    (level.List ? std::to_string(level.Index) : level.Keys[level.Index]);
        }
        return JsonReader::QuoteText(path);
    }

    std::vector<Level> open_;
    std::size_t depth_ = 0;
};

} // namespace

std::string JsonReader::Parse(std::string_view text, nlohmann::json& out) {
    if (const std::size_t line = LineTooDeep(text, MaxDepth); line > 0) {
        return fmt::format("nested deeper than {} levels at line {}", MaxDepth, line);
    }
    try {
        // The library keeps the last of a key given twice; a file that says two things is refused.
        out = nlohmann::json::parse(text, KeyWatch());
    } catch (const DuplicateKey& e) {
        out = nlohmann::json();
        return e.what();
    } catch (const std::exception& e) {
        // A parse error, a number out of range (out_of_range.406), or no memory left.
        std::string_view what = e.what();
        if (const auto end = what.find("] ");
            what.starts_with("[json.exception.") && end != std::string_view::npos) {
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
