#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace ringside::testing {

// One run of the real game binary.
struct GameRun {
    int Status = -1;    // exit status, -1 when it did not exit normally
    std::string Output; // stdout and stderr
};

// `before` goes in front of the command in the shell: "ulimit -f 1; ", "NAME=value ".
GameRun RunGame(const std::string& arguments, const std::string& before = "");

// A fresh empty folder under the system's temporary folder.
std::string TempFolder(const std::string& name);

// Game-clock stamps of every `--log` line that reads exactly `text`, in order.
std::vector<double> ClocksOf(const std::string& output, const std::string& text);

// A file's bytes (empty when it cannot be read), and a file written whole.
std::string ReadAll(const std::filesystem::path& path);
void WriteAll(const std::filesystem::path& path, const std::string& bytes);

// The number of line ends in `text`.
int Lines(const std::string& text);

// A CSV file with a header row, as rows of column name → cell (a trailing comma is an empty cell).
using CsvRow = std::map<std::string, std::string>;
std::vector<CsvRow> ReadCsv(const std::filesystem::path& path);

} // namespace ringside::testing
