/*
 * File helpers shared by the fuzz targets: a private temporary folder for inputs, a reader for
 * shipped assets, and the start-up hook that can export seeds. A target writes each input to the
 * scratch folder and passes the resulting path to the loader under test.
 */
#include "FuzzTarget.h"

#include "platform/engine/AssetFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace ringside::fuzz {
namespace {

struct Scratch {
    std::string Path;
    Scratch() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/ringside-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a scratch folder");
        }
        Path = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
};

} // namespace

const std::string& ScratchFolder() {
    // Created on first use and removed at normal exit; a run that aborts leaves the folder behind.
    static const Scratch scratch;
    return scratch.Path;
}

std::string WriteScratch(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::string path = ScratchFolder() + "/" + name;
    // Truncating matters because names are reused: a short input must not keep the tail of a
    // longer one. The stream closes on return, so the file is complete when the loader opens it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

// Empties the folder but keeps it, since its path stays in use.
void ClearScratch() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(ScratchFolder(), ec)) {
        std::filesystem::remove_all(entry.path(), ec);
    }
}

std::string ReadAsset(const std::string& path) {
    std::ifstream in(AssetFile::AssetsFolder() + "/" + path, std::ios::binary);
    if (!in) {
        // Throws so that a missing asset can't pass as an empty seed.
        throw std::runtime_error("missing shipped file " + path);
    }
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace ringside::fuzz

// With RINGSIDE_FUZZ_SEEDS set to a folder, a fuzz run first writes the seeds there, so the
// script can hand libFuzzer a corpus that starts from the shipped files.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* folder = std::getenv("RINGSIDE_FUZZ_SEEDS"); folder != nullptr && folder[0] != '\0') {
        std::filesystem::create_directories(folder);
        int n = 0;
        for (const std::string& seed : FuzzSeeds()) {
            // The temporary stream closes at the end of the statement, so each seed is flushed
            // before the next.
            std::ofstream(std::string(folder) + "/seed-" + std::to_string(n++), std::ios::binary)
                .write(seed.data(), static_cast<std::streamsize>(seed.size()));
        }
    }
    return 0;
}
