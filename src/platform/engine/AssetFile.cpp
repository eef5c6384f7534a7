/*
 * Reads a JSON file into a tree and hands out typed values by dotted key. A typed getter goes
 * through Present, which calls Find to walk the tree, then through a kind or range check that ends
 * in Fail when the value does not fit. Fail keeps the first error only, and once it is set the
 * getters stop looking and return zeros or empty values. A loader can therefore read everything in
 * a row, but must check Ok() before using the results.
 */
#include "platform/engine/AssetFile.h"

#include "platform/engine/FileReader.h"
#include "platform/engine/JsonReader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <fmt/format.h>
#include <limits>
#include <nlohmann/json.hpp>

namespace ringside {
namespace {
// The largest data file is a few tens of kilobytes; anything far larger is not one of them.
constexpr std::size_t MaxFileBytes = 4 * 1024 * 1024;

// Created on first use, so a load made during static initialisation finds it ready. Changing it
// affects later loads only, since each file stores its full path.
std::string& Folder() {
    static std::string folder = RINGSIDE_ASSETS_DIR;
    return folder;
}

// Numbers are read as float and integers as int: a value beyond those is refused rather than
// turned into infinity or wrapped.
bool IsNumber(const nlohmann::json& j) {
    return j.is_number() && std::fabs(j.get<double>()) <= std::numeric_limits<float>::max();
}
// Unsigned values are compared as unsigned first: one above the int64 range would turn negative in
// the second test and could pass as a small integer. A number written as 3.0 is a floating-point
// value in the parsed tree and is refused.
bool IsInteger(const nlohmann::json& j) {
    if (j.is_number_unsigned()) {
        return j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    }
    return j.is_number_integer() && j.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
           j.get<std::int64_t>() <= std::numeric_limits<int>::max();
}
bool IsFlag(const nlohmann::json& j) {
    return j.is_boolean();
}
bool IsText(const nlohmann::json& j) {
    return j.is_string();
}
bool IsArray(const nlohmann::json& j) {
    return j.is_array();
}
bool IsObject(const nlohmann::json& j) {
    return j.is_object();
}
// Why `j` is not a list of `min` to `max` numbers, each from `low` to `high`; empty when it is one.
// An entry that is wrong is named by its index.
std::string NumbersProblem(const nlohmann::json& j, std::size_t min, std::size_t max, double low,
                           double high) {
    if (!j.is_array() || j.size() < min || j.size() > max) {
        return "found " + JsonReader::Excerpt(j);
    }
    // Stops at the first bad entry. IsNumber runs before the range test because get<double>()
    // throws on an entry that is not a number.
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!IsNumber(j[i])) {
            return fmt::format("entry {} is {}, {}", i, JsonReader::Excerpt(j[i]),
                               j[i].is_number() ? "outside the range of a float" : "not a number");
        }
        if (const double v = j[i].get<double>(); v < low || v > high) {
            return fmt::format("entry {} is {}, not from {} to {}", i, JsonReader::Excerpt(j[i]), low, high);
        }
    }
    return {};
}
// As the bounds of a list this admits every value that IsNumber already lets through, so only the
// length and the kind of the entries matter.
constexpr double kAnyFloat = std::numeric_limits<float>::max();
} // namespace

// The special members are defined here because the header only forward-declares the JSON type, and
// the unique_ptr needs it complete to delete it. The tree lives on the heap, so scopeNode_ still
// points into it after the file is moved.
AssetFile::AssetFile() : root_(std::make_unique<nlohmann::json>()) {}
AssetFile::~AssetFile() = default;
AssetFile::AssetFile(AssetFile&&) noexcept = default;
AssetFile& AssetFile::operator=(AssetFile&&) noexcept = default;

std::string AssetFile::AssetsFolder() {
    return Folder();
}
void AssetFile::SetAssetsFolder(std::string folder) {
    Folder() = std::move(folder);
}

AssetFile AssetFile::Load(const std::string& path) {
    AssetFile file;
    // With the folder "data", "ui/menu.json" becomes "data/ui/menu.json", while "/tmp/menu.json"
    // is used as it stands.
    file.path_ = (!path.empty() && path.front() == '/') ? path : Folder() + "/" + path;
    std::string text;
    std::string error;
    switch (FileReader::Read(file.path_, MaxFileBytes, text, error)) {
    case FileReader::Status::Missing:
        file.error_ = fmt::format("{}: cannot be read: it does not exist", file.path_);
        return file;
    case FileReader::Status::Failed:
        file.error_ = error;
        return file;
    case FileReader::Status::Ok:
        break;
    }
    // On a failed parse the root is reset to null, which is neither an object nor a list, so Find
    // yields nothing, even for Has, which ignores the error.
    if (const std::string reason = JsonReader::Parse(text, *file.root_); !reason.empty()) {
        *file.root_ = nlohmann::json();
        file.error_ = fmt::format("{}: not valid JSON ({})", file.path_, reason);
    }
    return file;
}

const nlohmann::json* AssetFile::Find(std::string_view key) const {
    // Walks the dotted key part by part without copying the parts: loaders look up thousands of keys.
    // Loaders read the members of one object or list in a row ("curves.3.keys.17.time", then
    // "...17.value"), so a key under the one found last starts from there.
    const nlohmann::json* node = root_.get();
    std::size_t start = 0;
    // The size test comes first because it makes the index valid. The dot test keeps a scope of
    // "curves.3" from matching "curves.30.time".
    if (scopeNode_ && key.size() > scopeKey_.size() && key[scopeKey_.size()] == '.' &&
        key.starts_with(scopeKey_)) {
        node = scopeNode_;
        start = scopeKey_.size() + 1;
    }
    while (node && start <= key.size()) {
        const std::size_t dot = key.find('.', start);
        const std::string_view part =
            key.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // At the last part, `node` is still the container, so it is remembered even when the
        // member turns out to be missing. For "curves.3.keys.17.time" the scope becomes
        // "curves.3.keys.17", and a following "curves.3.keys.17.value" resumes at offset 17 with
        // only "value" left to find. A key without a dot leaves the scope as it was.
        if (dot == std::string_view::npos && start > 0) {
            scopeKey_.assign(key.substr(0, start - 1));
            scopeNode_ = node;
        }
        if (node->is_object()) {
            auto it = node->find(part);
            node = it == node->end() ? nullptr : &*it;
        } else if (node->is_array() && !part.empty() &&
                   part.find_first_not_of("0123456789") == std::string_view::npos) {
            std::size_t index = 0;
            // Only digits get here, so the one way to fail is an index too large for size_t; that
            // and an index past the end both count as missing.
            const auto [end, status] = std::from_chars(part.data(), part.data() + part.size(), index);
            node = status == std::errc() && index < node->size() ? &(*node)[index] : nullptr;
        } else {
            node = nullptr;
        }
        if (dot == std::string_view::npos) {
            break;
        }
        start = dot + 1;
    }
    return node;
}

void AssetFile::Fail(std::string_view key, std::string_view expected) {
    if (error_.empty()) {
        error_ = fmt::format("{}: key \"{}\": expected {}", path_, key, expected);
    }
}

// An earlier error returns null without a lookup, so the message keeps pointing at the first
// problem and not at one that follows from it.
const nlohmann::json* AssetFile::Present(std::string_view key, std::string_view expected) {
    if (!error_.empty()) {
        return nullptr;
    }
    const nlohmann::json* node = Find(key);
    if (!node) {
        Fail(key, fmt::format("{} (missing)", expected));
    }
    return node;
}

// `check` must accept only values that the caller's get<T>() can convert, because the getters
// convert a non-null result without testing it again.
const nlohmann::json* AssetFile::Expect(std::string_view key, std::string_view expected,
                                        bool (*check)(const nlohmann::json&)) {
    const nlohmann::json* node = Present(key, expected);
    if (!node) {
        return nullptr;
    }
    if (!check(*node)) {
        Fail(key, fmt::format("{}, found {}", expected, JsonReader::Excerpt(*node)));
        return nullptr;
    }
    return node;
}

bool AssetFile::Has(std::string_view key) const {
    return Find(key) != nullptr;
}

float AssetFile::Number(std::string_view key) {
    const auto* n = Expect(key, "a number", IsNumber);
    return n ? n->get<float>() : 0.0f;
}

// Ok() is tested first because Number returns 0 after a failure, which would otherwise be judged
// as if the file held it. A refused value is still returned, so only Ok() tells the caller that it
// is unusable.
float AssetFile::PositiveNumber(std::string_view key) {
    const float value = Number(key);
    if (Ok() && !(value > 0.0f)) {
        Fail(key, "a number above 0");
    }
    return value;
}

float AssetFile::Alpha(std::string_view key) {
    const float value = Number(key);
    if (Ok() && !(value >= 0.0f && value <= 1.0f)) {
        Fail(key, "an alpha from 0 to 1");
    }
    return value;
}

// Both bounds are allowed. The comparison is made after rounding to float, so 0.05 in the file
// meets a minimum of 0.05f exactly.
float AssetFile::NumberIn(std::string_view key, float min, float max, std::string_view expected) {
    const float value = Number(key);
    if (Ok() && !(value >= min && value <= max)) {
        Fail(key, fmt::format("{}, found {}", expected, value));
    }
    return value;
}

// After any error this returns 0 even when `min` is above 0, so the result is certain to lie in
// the range only while Ok() holds.
int AssetFile::IntegerIn(std::string_view key, int min, int max, std::string_view expected) {
    const int value = Integer(key);
    if (Ok() && !(value >= min && value <= max)) {
        Fail(key, fmt::format("{}, found {}", expected, value));
    }
    return value;
}

int AssetFile::Integer(std::string_view key) {
    const auto* n = Expect(key, "an integer", IsInteger);
    return n ? n->get<int>() : 0;
}

bool AssetFile::Flag(std::string_view key) {
    const auto* n = Expect(key, "true or false", IsFlag);
    return n ? n->get<bool>() : false;
}

std::string AssetFile::Text(std::string_view key) {
    const auto* n = Expect(key, "a text", IsText);
    return n ? n->get<std::string>() : std::string();
}

const nlohmann::json* AssetFile::ExpectNumbers(std::string_view key, std::string_view expected,
                                               std::size_t min, std::size_t max, double low, double high) {
    const nlohmann::json* node = Present(key, expected);
    if (!node) {
        return nullptr;
    }
    if (const std::string problem = NumbersProblem(*node, min, max, low, high); !problem.empty()) {
        Fail(key, fmt::format("{}, {}", expected, problem));
        return nullptr;
    }
    return node;
}

Vector2 AssetFile::Vec2(std::string_view key) {
    const auto* n = ExpectNumbers(key, "[x, y]", 2, 2, -kAnyFloat, kAnyFloat);
    return n ? Vector2{(*n)[0].get<float>(), (*n)[1].get<float>()} : Vector2{};
}

Vector3 AssetFile::Vec3(std::string_view key) {
    const auto* n = ExpectNumbers(key, "[x, y, z]", 3, 3, -kAnyFloat, kAnyFloat);
    return n ? Vector3{(*n)[0].get<float>(), (*n)[1].get<float>(), (*n)[2].get<float>()} : Vector3{};
}

// Three entries give an opaque colour: [1, 0.5, 0] is read with alpha 1. An entry such as 255 is
// refused, not scaled.
Color AssetFile::Colour(std::string_view key) {
    const auto* n = ExpectNumbers(key, "[r, g, b] or [r, g, b, a] of 0 to 1", 3, 4, 0.0, 1.0);
    if (!n) {
        return {};
    }
    return {(*n)[0].get<float>(), (*n)[1].get<float>(), (*n)[2].get<float>(),
            n->size() == 4 ? (*n)[3].get<float>() : 1.0f};
}

// Returns 0 on an error, so a loader's loop over the entries does not run.
std::size_t AssetFile::Count(std::string_view key) {
    const auto* n = Expect(key, "a list", IsArray);
    return n ? n->size() : 0;
}

std::vector<std::string> AssetFile::Keys(std::string_view key) {
    std::vector<std::string> keys;
    const auto* n = Expect(key, "an object", IsObject);
    if (n) {
        for (const auto& [name, value] : n->items()) {
            keys.push_back(name);
        }
    }
    return keys;
}

} // namespace ringside
