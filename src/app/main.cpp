#include "app/App.h"
#include "app/SimulateCommand.h"

#include <cstdio>
#include <exception>
#include <string>

// The last handler: whatever escapes the game (no memory left, a library's own error) ends it with one
// line and the status of an internal software error, never an abort and its core dump.
int main(int argc, char** argv) {
    try {
#if !defined(__EMSCRIPTEN__) // the balance simulator is a desktop tool
        if (argc > 1 && std::string(argv[1]) == "simulate") {
            return ringside::RunSimulate(argc - 1, argv + 1);
        }
#endif
        return ringside::RunApp(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ringside: internal error, stopped: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "ringside: internal error, stopped\n");
    }
    return 70;
}
