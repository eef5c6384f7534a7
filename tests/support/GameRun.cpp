/*
 * Runs the game through a shell and captures what it prints, so that tests can pick the clock
 * stamps of chosen log lines out of that text.
 */
#include "support/GameRun.h"

#include <cstdio>
#include <filesystem>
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
    // The loop above reads to end of file first, so the child never blocks on a full pipe while
    // pclose waits for it.
    const int status = pclose(pipe);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string TempFolder(const std::string& name) {
    const auto path =
        std::filesystem::temp_directory_path() / ("ringside-" + name + "-" + std::to_string(::getpid()));
    // The process id keeps parallel test processes apart; reusing a name within one process wipes
    // the earlier folder.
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
        // For "[   1.100] text", close is 9, and stod skips the spaces of "   1.100"; a matching
        // line without a number there throws.
        clocks.push_back(std::stod(line.substr(1, close - 1)));
    }
    return clocks;
}

} // namespace ringside::testing
