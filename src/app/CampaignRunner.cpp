/*
 * Runs a batch of campaigns as child processes of the game, several at a time, and gathers what
 * each one leaves behind. Each campaign has a folder named after its id, where the child writes
 * its output and fight rows. The parent builds the command line, spawns the child, waits for it to
 * exit, then reads the folder and deletes it. A single loop both fills free job slots and reaps
 * finished children, so the bookkeeping needs no locks.
 */
#include "app/CampaignRunner.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ringside {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Campaigns in one batch need distinct ids: two with the same id would share a folder, and
// collecting the first would delete the other's files.
fs::path FolderOf(const CampaignSettings& settings, const Campaign& c) {
    return fs::path(settings.WorkFolder) / fmt::format("campaign-{}", c.Id);
}

// Reads what the finished process left: its summary line, its fight rows, its message.
void Collect(const CampaignSettings& settings, int status, CampaignResult& r) {
    const fs::path folder = FolderOf(settings, r.Setup);
    r.Status = status;
    const std::string output = ReadAll(folder / "output.txt");
    std::string lastLine;
    // Keeps the last non-empty line: for "a\n\nb" it takes "a", skips the empty line and ends with
    // "b", even without a final newline.
    for (std::size_t start = 0; start < output.size();) {
        std::size_t end = output.find('\n', start);
        end = end == std::string::npos ? output.size() : end;
        if (end > start) {
            lastLine = output.substr(start, end - start);
        }
        start = end + 1;
    }
    // On failure the last line printed serves as the message, since stderr goes to the same file
    // as stdout.
    if (status != 0) {
        r.Error = lastLine.empty() ? fmt::format("the game ended with status {}", status) : lastLine;
    } else {
        try {
            const nlohmann::json summary = nlohmann::json::parse(lastLine);
            r.FinalLevel = summary.at("level").get<int>();
            r.GameSeconds = summary.at("game_seconds").get<double>();
        } catch (const nlohmann::json::exception&) {
            // Reached for text that isn't JSON as well as for a missing or mistyped key. The
            // status becomes 1 so that the campaign can't count as finished, even if the level was
            // already read.
            r.Error = "the game printed no summary line";
            r.Status = 1;
        }
    }
    // Fight rows are read whatever the status, so a failed campaign still reports the fights it
    // wrote.
    std::ifstream csv(folder / "fights.csv");
    std::string line;
    std::getline(csv, line); // the header
    while (std::getline(csv, line)) {
        if (!line.empty()) {
            r.FightRows.push_back(line);
        }
    }
    r.Fights = static_cast<int>(r.FightRows.size());
    // The level must go past the target: with Levels 10, ending on level 10 is unfinished and 11
    // is finished.
    r.Finished = r.Status == 0 && r.FinalLevel > r.Setup.Levels;
    std::error_code ec;
    fs::remove_all(folder, ec);
}

} // namespace

std::vector<std::string> CampaignRunner::Arguments(const Campaign& c, const CampaignSettings& settings) {
    const fs::path folder = FolderOf(settings, c);
    std::vector<std::string> args = {settings.Binary,
                                     "--headless",
                                     "--summary",
                                     "--autoplay",
                                     c.Skill,
                                     "--seed",
                                     std::to_string(c.Seed),
                                     "--until-level",
                                     std::to_string(c.Levels),
                                     "--data-dir",
                                     (folder / "data").string(),
                                     "--fight-csv",
                                     (folder / "fights.csv").string()};
    if (!settings.Ads.empty()) {
        args.insert(args.end(), {"--ads", settings.Ads});
    }
    if (!c.Attack.empty()) {
        args.insert(args.end(), {"--attack", c.Attack});
    }
    if (!c.Dodge.empty()) {
        args.insert(args.end(), {"--dodge", c.Dodge});
    }
    if (!c.Watch.empty()) {
        args.insert(args.end(), {"--watch", c.Watch});
    }
    if (!c.Upgrades.empty()) {
        args.insert(args.end(), {"--upgrades", c.Upgrades});
    }
    if (!settings.Balance.empty()) {
        args.insert(args.end(), {"--balance", settings.Balance});
    }
    // Without explicit limits the caps grow with the target: 10 levels give 40 fights and 2600
    // seconds.
    const int fights = settings.MaxFights > 0 ? settings.MaxFights : 3 * c.Levels + 10;
    const double seconds = settings.MaxSeconds > 0 ? settings.MaxSeconds : 200.0 * c.Levels + 600.0;
    args.insert(args.end(), {"--fights", std::to_string(fights), "--seconds", fmt::format("{}", seconds)});
    return args;
}

std::string CampaignRunner::Run(const std::vector<Campaign>& campaigns, const CampaignSettings& settings,
                                int jobs, const Progress& progress, std::vector<CampaignResult>& results) {
    // Results keep the order of `campaigns`, whatever order they run in; entries never started
    // keep their default values.
    results.assign(campaigns.size(), {});
    std::vector<std::size_t> order(campaigns.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // Longest campaigns start first, and equal ones keep their given order: levels 5, 20, 5 run as
    // indices 1, 0, 2.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return campaigns[a].Levels > campaigns[b].Levels; });
    std::map<pid_t, std::size_t> running;
    std::size_t next = 0, done = 0;
    int fights = 0;
    std::string error;
    auto start = [&](std::size_t i) -> std::string {
        results[i].Setup = campaigns[i];
        const fs::path folder = FolderOf(settings, campaigns[i]);
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            return "cannot create " + folder.string() + ": " + ec.message();
        }
        std::vector<std::string> args = Arguments(campaigns[i], settings);
        std::vector<char*> argv;
        // These pointers refer into `args`, which must stay alive and unchanged until the spawn
        // call returns.
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        const std::string output = (folder / "output.txt").string();
        posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Must follow the open of descriptor 1, as the actions run in the order added; both
        // streams then share one file offset and don't overwrite each other.
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        pid_t pid = 0;
        const int failed = posix_spawn(&pid, settings.Binary.c_str(), &files, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        // posix_spawn returns the error number itself, so the message is made from that and not
        // from errno.
        if (failed != 0) {
            return "cannot start " + settings.Binary + ": " + std::strerror(failed);
        }
        running[pid] = i;
        return {};
    };
    while (done < campaigns.size()) {
        // Once an error is set nothing new starts, but the outer loop goes on until the running
        // children are reaped and collected.
        while (error.empty() && next < campaigns.size() && static_cast<int>(running.size()) < jobs) {
            error = start(order[next++]);
        }
        if (running.empty()) {
            break;
        }
        int status = 0;
        const pid_t pid = ::waitpid(-1, &status, 0);
        if (pid < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::string("waiting for the campaigns failed: ") + std::strerror(errno);
        }
        const auto it = running.find(pid);
        // Waiting on -1 reaps any child of this process, including ones not started here; those
        // are ignored.
        if (it == running.end()) {
            continue;
        }
        // Death by a signal maps to 128 plus its number, so signal 9 gives 137 and can't be
        // mistaken for success.
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        CampaignResult& result = results[it->second];
        Collect(settings, code, result);
        fights += result.Fights;
        // Exit status 2 stops the whole batch, and the first such message is kept. Other failures
        // stay in their own result and the remaining campaigns still run.
        if (code == 2 && error.empty()) {
            error = fmt::format("campaign {} (skill {}, seed {}): {}", result.Setup.Id, result.Setup.Skill,
                                result.Setup.Seed, result.Error);
        }
        running.erase(it);
        ++done;
        if (progress) {
            progress(static_cast<int>(done), static_cast<int>(campaigns.size()), fights);
        }
    }
    return error;
}

} // namespace ringside
