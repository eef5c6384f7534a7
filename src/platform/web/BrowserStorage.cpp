/*
 * Connects the game's writes to the browser's asynchronous file system copy. Flush requests and
 * waiting callbacks go to one shared StorageCopies, which starts copies through FS.syncfs. The
 * answer comes back through the exported C function to CopyEnded, which informs SaveAlerts first
 * and then StorageCopies.
 */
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
EM_JS(void, StartCopy, (int copy), {
    FS.syncfs(false, function(error) {
        // Zero means success, so an error that carries no errno is sent as -1, which CopyEnded
        // reports as EIO.
        _ringside_storage_copy_ended(copy, error ? (error.errno || -1) : 0);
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
        const int cause = errorNumber > 0 ? errorNumber : EIO;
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
