#pragma once

#include <cstdint>

namespace ringside {

// Heap allocations made so far by the whole program: the benchmarks replace the global operator new
// (in AllocationCounter.cpp) to count them.
std::uint64_t AllocationCount();

} // namespace ringside
