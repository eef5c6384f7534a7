#pragma once

#include <functional>
#include <string>

namespace ringside {

// The browser build's data folder lives in memory and is copied to the page's IndexedDB, which the
// browser keeps across reloads (see StorageCopies for when a write counts as kept).
class BrowserStorage {
public:
    // A durable write happened (the durable-file layer calls it after each folder flush).
    static void RequestFlush();
    // `done` runs once everything written before this call is in IndexedDB (empty text), or with
    // what failed.
    static void WhenKept(std::function<void(const std::string& error)> done);
    // The page's answer to a copy: its number and 0, the file system's error number, or -1 (another
    // failure) or -2 (the browser's quota for the page is used up).
    static void CopyEnded(int copy, int errorNumber);
};

} // namespace ringside
