#pragma once

#include <cstdint>
#include <cstdio>

namespace ringside {

// Heap allocations made so far by the whole program: the benchmarks replace the global operator new
// (in AllocationCounter.cpp) to count them.
std::uint64_t AllocationCount();

// While tracing, each allocation also keeps the call stack that made it (the first few hundred
// since the last clear), so a benchmark can show where unexpected allocations come from.
void TraceAllocations(bool on);
void ClearTracedAllocations();
// Writes each kept stack as lines of "library offset", one frame a line, ready for addr2line.
void PrintTracedAllocations(std::FILE* out);

} // namespace ringside
