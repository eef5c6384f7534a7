#pragma once

#include "platform/services/Settings.h"
#include "platform/services/TamperStore.h"

#include <cstdint>

#include <sys/types.h>
#include <unistd.h>

namespace ringside::testing {

// Starts a child process that opens a save store on `settings` and runs body(store, report), where
// report(value) sends one number to the parent through a pipe. The child exits with 0 when body
// returns, 3 when the store does not open and 5 when a report cannot be sent, so the durability
// tests can kill it at any moment and still tell its exits apart. Returns the child's pid (-1
// without a pipe) and the parent's end of the pipe in readEnd.
template <typename Body> pid_t StartStoreChild(const Settings& settings, int& readEnd, Body body) {
    int fds[2];
    if (::pipe(fds) != 0) {
        return -1;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        TamperStore store;
        if (!store.Open(settings).empty()) {
            ::_exit(3);
        }
        const int writeEnd = fds[1];
        body(store, [writeEnd](std::int32_t value) {
            if (::write(writeEnd, &value, sizeof value) != sizeof value) {
                ::_exit(5);
            }
        });
        ::_exit(0);
    }
    ::close(fds[1]);
    readEnd = fds[0];
    return pid;
}

// One report of the child; false once its end of the pipe is closed.
inline bool ReadReport(int readEnd, std::int32_t& value) {
    return ::read(readEnd, &value, sizeof value) == sizeof value;
}

// The last value the child reported (`last` when none came); reads until the child's end of the
// pipe is closed, then closes the parent's end.
inline std::int32_t LastReport(int readEnd, std::int32_t last = 0) {
    std::int32_t value = 0;
    while (ReadReport(readEnd, value)) {
        last = value;
    }
    ::close(readEnd);
    return last;
}

} // namespace ringside::testing
