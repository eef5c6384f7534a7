#pragma once

#include "platform/engine/AssetFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace ringside::testing {

// Copies of one shipped data file, each with one piece of text replaced, in a folder of this
// process that goes when the object does.
class EditedAsset {
public:
    explicit EditedAsset(const std::string& shippedPath) {
        std::ifstream in(AssetFile::AssetsFolder() + "/" + shippedPath);
        std::stringstream text;
        text << in.rdbuf();
        shipped_ = text.str();
        stem_ = std::filesystem::path(shippedPath).stem().string();
        dir_ = std::filesystem::temp_directory_path() /
               ("ringside_" + stem_ + "_test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    ~EditedAsset() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    EditedAsset(const EditedAsset&) = delete;
    EditedAsset& operator=(const EditedAsset&) = delete;

    const std::string& Shipped() const { return shipped_; }

    // The path of a new copy with the first `from` replaced by `to`; empty when `from` is not there.
    std::string With(const std::string& from, const std::string& to) {
        std::string text = shipped_;
        const auto at = text.find(from);
        if (at == std::string::npos) {
            return {};
        }
        text.replace(at, from.size(), to);
        const std::string path = (dir_ / (stem_ + std::to_string(copies_++) + ".json")).string();
        std::ofstream(path) << text;
        return path;
    }

private:
    std::string shipped_;
    std::string stem_;
    std::filesystem::path dir_;
    int copies_ = 0;
};

} // namespace ringside::testing
