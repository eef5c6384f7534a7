/*
 * Runs the game binary through a shell and gives tests the means to examine what it leaves behind:
 * output text, exit status and files. The text RunGame collects is what ClocksOf scans for stamps,
 * while ReadCsv parses what ReadAll returns, so an unreadable file yields no rows rather than an
 * error. Calls share no state in memory.
 */
#include "support/GameRun.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace ringside::testing {

GameRun RunGame(const std::string& arguments, const std::string& before) {
    GameRun run;
    const std::string command = before + std::string(RINGSIDE_BINARY) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        run.Output += buffer;
    }
    const int status = pclose(pipe);
    // pclose gives a wait status, not an exit code: on Linux, exit 3 arrives as 768 and
    // WEXITSTATUS turns it back into 3.
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string TempFolder(const std::string& name) {
    const auto path =
        std::filesystem::temp_directory_path() / ("ringside-" + name + "-" + std::to_string(::getpid()));
    // The same name gives the same path again within one process, so a second call wipes what the
    // first left there.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path.string();
}

std::vector<double> ClocksOf(const std::string& output, const std::string& text) {
    // Lines look like "[   1.100] text".
    std::vector<double> clocks;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const auto close = line.find("] ");
        if (line.empty() || line.front() != '[' || close == std::string::npos ||
            line.compare(close + 2, std::string::npos, text) != 0) {
            continue;
        }
        // For "[   1.100] text", close is 9, so the eight characters "   1.100" reach stod, which
        // skips the leading spaces.
        clocks.push_back(std::stod(line.substr(1, close - 1)));
    }
    return clocks;
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

std::vector<CsvRow> ReadCsv(const std::filesystem::path& path) {
    std::stringstream in(ReadAll(path));
    std::vector<std::string> header;
    std::vector<CsvRow> rows;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::stringstream cellStream(line);
        for (std::string cell; std::getline(cellStream, cell, ',');) {
            cells.push_back(cell);
        }
        // getline yields no cell after a final comma: "a,b," splits into two, and this adds the
        // empty third.
        if (!line.empty() && line.back() == ',') {
            cells.emplace_back();
        }
        if (header.empty()) {
            header = cells;
            continue;
        }
        CsvRow row;
        // A short row lacks its last columns as keys; cells beyond the header are dropped.
        for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i) {
            row[header[i]] = cells[i];
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace ringside::testing
