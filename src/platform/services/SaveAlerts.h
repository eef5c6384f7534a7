#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ringside {

enum class SaveAlertKind {
    MovedAside, // a damaged file was renamed and the game started without it
    Recovered,  // one copy of the store was damaged; the other was used and the next save repairs it
    SaveFailed, // a save did not reach the disk; the change is kept in memory only
    Missing,    // the store was gone though its key was there: the game started without progress
};

enum class SaveAlertSource {
    Progress,    // the progress store
    Preferences, // the preferences file
};

struct SaveAlert {
    SaveAlertKind Kind = SaveAlertKind::MovedAside;
    std::string File;    // the player's file concerned
    std::string MovedTo; // where the old file is now (MovedAside)
    int Errno = 0;       // why a save failed (SaveFailed): ENOSPC, EACCES, ...
    std::string Message; // the full log line
    SaveAlertSource Source = SaveAlertSource::Progress;
};

// What happened to the player's stored data that the player must hear of, never only the log:
// each alert is logged as an error, handed to the listener (the app prints it on stderr) and kept
// for the notice on the waiting screen. A run of failed saves of one file alerts once; it is
// counted until a save of that file succeeds.
class SaveAlerts {
public:
    static void Raise(SaveAlert alert);
    // A save of file reached the disk: ends its run of failures.
    static void SaveSucceeded(const std::string& file);

    // Receives every alert, first those raised before it was set.
    static void SetListener(std::function<void(const SaveAlert&)> listener);

    // Alerts still to tell the player: moved-aside and recovered files, and the saves failing now.
    static std::vector<SaveAlert> Current();
    static int FailedSaves();
    // Changes whenever Current() may have changed, so a reader can skip unchanged frames.
    static int Version();
    // The latest failure of each file whose last save failed: what this run could not store.
    static std::vector<SaveAlert> Unsaved();

    static void Reset();
};

} // namespace ringside
