#include "platform/web/BrowserStorage.h"

#include "platform/services/SaveAlerts.h"
#include "platform/services/StorageCopies.h"

#include <cerrno>
#include <cstring>
#include <emscripten.h>
#include <fmt/format.h>

namespace ringside {
namespace {

// clang-format off
// A connection the browser closed (the player cleared the site's data, the browser ran short of space)
// fails every later copy: after a failed copy the connection is opened anew and the copy tried once
// more. Some failures of the file system's copy never report back: a copy with no answer in 20 s
// has failed.
EM_JS(void, StartCopy, (int copy), {
    var mount = "/data";
    function reopen() {
        var db = IDBFS.dbs[mount];
        delete IDBFS.dbs[mount];
        try { if (db) db.close(); } catch (e) {}
    }
    function attempt(then) {
        var answered = false;
        var timer = setTimeout(function() {
            if (answered) return;
            answered = true;
            then(new Error("no answer from the browser's storage"));
        }, 20000);
        FS.syncfs(false, function(error) {
            if (answered) return;
            answered = true;
            clearTimeout(timer);
            then(error);
        });
    }
    attempt(function(error) {
        if (!error) return _ringside_storage_copy_ended(copy, 0);
        console.warn("ringside: warning: a copy to the browser's storage failed (" + error + "); opening it again");
        reopen();
        attempt(function(again) {
            if (again) reopen();
            var full = again && (again.name === "QuotaExceededError" || /quota/i.test(String(again)));
            _ringside_storage_copy_ended(copy, again ? (full ? -2 : (again.errno || -1)) : 0);
        });
    });
});
// clang-format on

constexpr const char* kStorageName = "the browser's storage";

StorageCopies& Copies() {
    static StorageCopies copies([](int copy) { StartCopy(copy); });
    return copies;
}

} // namespace

void BrowserStorage::RequestFlush() {
    Copies().Written();
}

void BrowserStorage::WhenKept(std::function<void(const std::string&)> done) {
    Copies().WhenKept(std::move(done));
}

void BrowserStorage::CopyEnded(int copy, int errorNumber) {
    std::string error;
    if (errorNumber != 0) {
        const int cause = errorNumber > 0 ? errorNumber : (errorNumber == -2 ? ENOSPC : EIO);
        error = fmt::format("the browser did not keep the data folder in its storage (IndexedDB: {}); the "
                            "changes since the last kept copy stay in this page only and go when it closes",
                            std::strerror(cause));
        // Told to the player as a failed save on the desktop is.
        SaveAlerts::Raise({SaveAlertKind::SaveFailed, kStorageName, {}, cause, error});
    } else {
        SaveAlerts::SaveSucceeded(kStorageName);
    }
    Copies().Ended(copy, error);
}

} // namespace ringside

// Only JavaScript calls this: C linkage keeps the name it uses, and EMSCRIPTEN_KEEPALIVE stops the
// linker from dropping it.
extern "C" EMSCRIPTEN_KEEPALIVE void ringside_storage_copy_ended(int copy, int errorNumber) {
    ringside::BrowserStorage::CopyEnded(copy, errorNumber);
}
