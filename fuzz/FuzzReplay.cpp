// Runs a fuzz target without libFuzzer: its seeds, then every file of the folders or files named
// on the command line (the stored corpus, a crash reproducer). A fault aborts the run.
#include "FuzzTarget.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

extern "C" int LLVMFuzzerInitialize(int*, char***);

namespace {

void Run(const std::string& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

int main(int argc, char** argv) {
    LLVMFuzzerInitialize(&argc, &argv);
    std::size_t seeds = 0;
    for (const std::string& seed : FuzzSeeds()) {
        Run(seed);
        ++seeds;
    }
    std::size_t stored = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
                if (entry.is_regular_file()) {
                    Run(Contents(entry.path()));
                    ++stored;
                }
            }
        } else if (std::filesystem::is_regular_file(path)) {
            Run(Contents(path));
            ++stored;
        } else {
            std::fprintf(stderr, "%s: no such file or folder\n", argv[i]);
            return 2;
        }
    }
    std::printf("replayed %zu seeds and %zu stored inputs\n", seeds, stored);
    return 0;
}
