// The reader of --replay files: a recording comes from anywhere (a bug report, a download).
#include "FuzzTarget.h"

#include "app/Recording.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace ringside;

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = ringside::fuzz::WriteScratch("recording.json", data, size);
    Recording recording;
    const std::string error = Recording::Load(path, recording);
    // Every error is one line.
    Check(error.find('\n') == std::string::npos);
    if (error.empty()) {
        // What was accepted is written out again as it was read, and reads back the same.
        const std::string again = ringside::fuzz::ScratchFolder() + "/again.json";
        Check(recording.Save(again).empty());
        Recording reread;
        Check(Recording::Load(again, reread).empty());
        Check(reread.Steps.Size() == recording.Steps.Size() &&
              reread.PointerEvents.size() == recording.PointerEvents.size() &&
              reread.Videos.size() == recording.Videos.size() && reread.FinalHash == recording.FinalHash &&
              reread.ProgressStore == recording.ProgressStore);
    }
    return 0;
}

// The recordings the tests replay.
std::vector<std::string> FuzzSeeds() {
    const std::filesystem::path folder = std::filesystem::path(RINGSIDE_SOURCE_DIR) / "tests/app/recordings";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> seeds;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return seeds;
}
