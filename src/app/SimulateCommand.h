#pragma once

namespace ringside {

// `ringside simulate ...`: runs a grid of headless campaigns in parallel processes and writes the fight
// table, the summary, the plots and the report; `ringside simulate merge ...` combines the folders
// of several shards into one. argv[0] is "simulate". Returns the exit status.
int RunSimulate(int argc, char** argv);

} // namespace ringside
