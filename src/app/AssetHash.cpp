/*
 * Lists the folder recursively, sorts the paths and streams one file after another through a
 * single unkeyed BLAKE2b state, whose result is returned as hex. A file is loaded whole before it
 * is hashed, so peak memory follows the largest one. A failed read abandons the digest instead of
 * skipping the file, while a folder with no files still gets a valid digest.
 */
#include "app/AssetHash.h"

#include "platform/services/DurableFile.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>
#include <vector>

namespace ringside {

std::string AssetHash::Of(const std::string& folder, std::string& error) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) {
            files.push_back(it->path());
        }
    }
    if (ec) {
        error = "cannot list the assets folder " + folder + ": " + ec.message();
        return {};
    }
    // Directory iteration order is unspecified, so without the sort the same tree could hash
    // differently elsewhere.
    std::sort(files.begin(), files.end());
    // A repeated call returns 1, so only a negative result is a failure.
    if (sodium_init() < 0) {
        error = "the cryptography library failed to initialise";
        return {};
    }
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES);
    for (const fs::path& file : files) {
        std::string contents;
        if (DurableFile::Read(file.string(), contents, error) != DurableFile::ReadStatus::Ok) {
            error = "cannot read the asset " + file.string() + (error.empty() ? "" : ": " + error);
            return {};
        }
        // The name, a zero byte, the length and the contents: no two trees share a byte stream.
        const std::string name = fs::relative(file, folder).generic_string();
        const std::uint64_t size = contents.size();
        // The extra byte is the terminator c_str() guarantees: "a.txt" feeds 6 bytes.
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(name.c_str()),
                                  name.size() + 1);
        // Eight bytes in the machine's own byte order.
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(&size), sizeof size);
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(contents.data()),
                                  contents.size());
    }
    std::array<unsigned char, crypto_generichash_BYTES> digest{};
    crypto_generichash_final(&state, digest.data(), digest.size());
    // A 32-byte digest needs 65 characters: 64 digits plus the terminator sodium_bin2hex writes,
    // which pop_back then drops.
    std::string hex(digest.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    hex.pop_back();
    return hex;
}

} // namespace ringside
