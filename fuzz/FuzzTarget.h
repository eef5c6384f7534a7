#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What every fuzz target defines: the entry point libFuzzer calls with each input, and the inputs it
// starts from, made from the game's shipped files. The same sources build two ways: against
// libFuzzer (clang, -fsanitize=fuzzer) to search for new inputs, and with the normal compiler into a
// replay program that runs the seeds and a stored corpus as a test.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
std::vector<std::string> FuzzSeeds();

namespace ringside::fuzz {

// A private scratch folder of this process (created once, removed at exit).
const std::string& ScratchFolder();
// Writes bytes to a file of the scratch folder and returns its path.
std::string WriteScratch(const std::string& name, const std::uint8_t* data, std::size_t size);
// Empties the scratch folder (files a loader left, such as a file moved aside).
void ClearScratch();
// The contents of a shipped data file (path under the assets folder).
std::string ReadAsset(const std::string& path);

} // namespace ringside::fuzz
