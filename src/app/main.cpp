#include "app/App.h"
#include "app/SimulateCommand.h"

#include <string>

int main(int argc, char** argv) {
#if !defined(__EMSCRIPTEN__) // the balance simulator is a desktop tool
    if (argc > 1 && std::string(argv[1]) == "simulate") {
        return ringside::RunSimulate(argc - 1, argv + 1);
    }
#endif
    return ringside::RunApp(argc, argv);
}
