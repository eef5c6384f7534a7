#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ringside {

// A file the player asks the game to write (a recording, the fight table, a screenshot): written as
// a new regular file beside its target and renamed into place at the end, so it only ever replaces
// a regular file or nothing. A symbolic link is followed (the link stays). Nothing is written into
// the data folder: the progress, its key and the settings are never replaced on request.
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile(); // an uncommitted temporary file is removed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Before a run: empty text, or the one-line refusal naming the flag, the path and why (it is or
    // leads into one of `dataFolders`, it is not a regular file, its folder does not exist or takes
    // no new file).
    static std::string Check(std::string_view flag, const std::string& path,
                             const std::vector<std::string>& dataFolders);
    // The same for an output folder (the simulator's --out): it may be missing (it is created), or
    // else must be a folder; it must not be, or lie in, one of `dataFolders`.
    static std::string CheckFolder(std::string_view flag, const std::string& path,
                                   const std::vector<std::string>& dataFolders);

    // Starts the file: creates its temporary beside the target. Empty text or why not.
    std::string Create(const std::string& path);
    // Appends bytes; false once a write has failed (later ones are not tried; the file keeps what
    // was appended before the failure).
    bool Append(std::string_view bytes);
    // Flushes the file and renames it over the target. Empty text, or why the file is missing or
    // short (the failed write, or the final flush and rename).
    std::string Commit();

    bool Failed() const { return !writeError_.empty(); }
    const std::string& Target() const { return target_; }

    // Create, Append and Commit in one.
    static std::string WriteWhole(const std::string& path, std::string_view bytes);

private:
    std::string target_;
    std::string temp_;
    int fd_ = -1;
    std::size_t goodBytes_ = 0; // bytes appended before any failure
    std::string writeError_;
};

} // namespace ringside
