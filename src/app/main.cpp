#include "app/App.h"
#include "app/SimulateCommand.h"

#include <cstdio>
#include <exception>
#include <string>

#if defined(__EMSCRIPTEN__)
// The page: the browser's frame loop leaves main by emscripten's "unwind", which must pass untouched.
// A try block here would have main call the game through a handler that, on the way out, hands the
// game's stack back for reuse while its objects are still used by every frame. The page reports
// uncaught exceptions itself.
int main(int argc, char** argv) {
    return ringside::RunApp(argc, argv);
}
#else
// The last handler: whatever escapes the game (no memory left, a library's own error) ends it with one
// line and the status of an internal software error, never an abort and its core dump.
int main(int argc, char** argv) {
    try {
        if (argc > 1 && std::string(argv[1]) == "simulate") {
            return ringside::RunSimulate(argc - 1, argv + 1);
        }
        return ringside::RunApp(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ringside: internal error, stopped: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "ringside: internal error, stopped\n");
    }
    return 70;
}
#endif
