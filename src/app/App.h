#pragma once

#include <functional>

namespace ringside {

class World;

// Lets a benchmark or a tool watch a run from outside: told once the first scene is built, and after
// every frame the run plays.
struct RunWatcher {
    std::function<void(World&)> Started;
    std::function<void(World&)> FrameDone;
};

// Parses the command line, builds the world on the chosen backend and runs it. Returns the exit status.
int RunApp(int argc, char** argv, const RunWatcher* watcher = nullptr);

} // namespace ringside
