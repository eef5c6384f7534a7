#pragma once

#include "platform/engine/Math.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace ringside {

// A JSON data file of assets/ read with typed lookups by dotted key ("meter.stickRange").
// The first failed lookup is remembered as the error, naming the file, the key and what was
// expected; later lookups return defaults so a loader can read everything and check once.
class AssetFile {
public:
    // Path relative to the assets folder, or absolute.
    static AssetFile Load(const std::string& path);
    static std::string AssetsFolder();
    static void SetAssetsFolder(std::string folder);

    AssetFile();
    ~AssetFile();
    AssetFile(AssetFile&&) noexcept;
    AssetFile& operator=(AssetFile&&) noexcept;

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    const std::string& Path() const { return path_; }

    float Number(std::string_view key);
    int Integer(std::string_view key);
    // A number that must be above 0 (a size, a length, a time).
    float PositiveNumber(std::string_view key);
    // A number from 0 to 1 (an alpha).
    float Alpha(std::string_view key);
    // A number from `min` to `max`: a time, a speed or a count that outside its range would stall a
    // fight or blow it up. `expected` says what it is, with the range ("a dodge window from 0.05 to 60
    // seconds").
    float NumberIn(std::string_view key, float min, float max, std::string_view expected);
    int IntegerIn(std::string_view key, int min, int max, std::string_view expected);
    bool Flag(std::string_view key);
    std::string Text(std::string_view key);
    Vector2 Vec2(std::string_view key);
    Vector3 Vec3(std::string_view key);
    Color Colour(std::string_view key); // [r, g, b] or [r, g, b, a], components 0..1
    bool Has(std::string_view key) const;
    // Number of entries of an array (0 and an error when it is not one).
    std::size_t Count(std::string_view key);
    // Names of an object's members, in file order.
    std::vector<std::string> Keys(std::string_view key);

    // Records an error of the loader's own (a value present but not acceptable).
    void Fail(std::string_view key, std::string_view expected);

private:
    const nlohmann::json* Find(std::string_view key) const;
    // The value at `key`, or null with the error "expected … (missing)" (or an earlier error).
    const nlohmann::json* Present(std::string_view key, std::string_view expected);
    const nlohmann::json* Expect(std::string_view key, std::string_view expected,
                                 bool (*check)(const nlohmann::json&));
    // A list of `min` to `max` numbers, each from `low` to `high`; a wrong entry is named by index.
    const nlohmann::json* ExpectNumbers(std::string_view key, std::string_view expected, std::size_t min,
                                        std::size_t max, double low, double high);

    std::string path_;
    std::string error_;
    std::unique_ptr<nlohmann::json> root_;
    // The object or list that holds the key found last, and its key: where the next lookup of a
    // sibling starts (the document never changes once loaded).
    mutable std::string scopeKey_;
    mutable const nlohmann::json* scopeNode_ = nullptr;
};

} // namespace ringside
