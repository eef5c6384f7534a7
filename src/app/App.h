#pragma once

namespace ringside {

// Parses the command line, builds the world on the chosen backend and runs it. Returns the exit status.
int RunApp(int argc, char** argv);

} // namespace ringside
