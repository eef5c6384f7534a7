/*
 * Replaces the global operator new and delete with malloc and free, counting allocations on the
 * way and, while tracing is on, saving the call stack of each. The array forms forward to the
 * single-object forms, so an allocation counts once. A benchmark turns tracing on, clears the
 * stacks between frames and prints those it wants to see.
 */
#include "AllocationCounter.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <dlfcn.h>
#include <execinfo.h>
#include <new>

namespace {
std::atomic<std::uint64_t> allocationCount{0};

constexpr int kMaxStacks = 256;
constexpr int kMaxDepth = 24;
struct Stack {
    void* Frames[kMaxDepth];
    int Depth = 0;
};
// Fixed storage, because a growing container would call operator new from inside Record.
Stack stacks[kMaxStacks];
std::atomic<int> stackCount{0};
std::atomic<bool> tracing{false};
// Per thread, so one thread taking a stack doesn't stop another from recording.
thread_local bool inTrace = false;

void Record() {
    if (!tracing.load(std::memory_order_relaxed) || inTrace) {
        return;
    }
    // The atomic increment gives each thread its own slot. The count runs on past the array: after
    // 300 allocations the last 44 have no stack, and printing clamps to 256.
    const int slot = stackCount.fetch_add(1, std::memory_order_relaxed);
    if (slot >= kMaxStacks) {
        return;
    }
    inTrace = true; // the unwinder may allocate on its first use
    stacks[slot].Depth = backtrace(stacks[slot].Frames, kMaxDepth);
    inTrace = false;
}
} // namespace

namespace ringside {

std::uint64_t AllocationCount() { return allocationCount.load(std::memory_order_relaxed); }

void TraceAllocations(bool on) {
    if (on) {
        void* warm[2];
        // Gets the unwinder's first-use allocations over with, unrecorded, before tracing starts.
        inTrace = true;
        backtrace(warm, 2);
        inTrace = false;
    }
    tracing.store(on, std::memory_order_relaxed);
}

// Only the count is reset; old stacks are overwritten as slots are reused.
void ClearTracedAllocations() { stackCount.store(0, std::memory_order_relaxed); }

void PrintTracedAllocations(std::FILE* out) {
    const int count = std::min(stackCount.load(std::memory_order_relaxed), kMaxStacks);
    for (int s = 0; s < count; ++s) {
        std::fprintf(out, "allocation %d\n", s);
        // Frame 0 is operator new (Record is inlined into it).
        for (int f = 1; f < stacks[s].Depth; ++f) {
            Dl_info info{};
            if (dladdr(stacks[s].Frames[f], &info) && info.dli_fname) {
                // Relative to the library's load address. The extra 1 moves a return address back
                // into the call itself: 0x1235 loaded at 0x1000 gives 0x234.
                const auto offset = reinterpret_cast<std::uintptr_t>(stacks[s].Frames[f]) -
                                    reinterpret_cast<std::uintptr_t>(info.dli_fbase) - 1;
                std::fprintf(out, "  %s 0x%lx\n", info.dli_fname, static_cast<unsigned long>(offset));
            }
        }
    }
}

} // namespace ringside


// Kept out of line so that it stays frame 0, which the printer skips. A size of 0 becomes 1, so a
// null from malloc can only mean failure.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    Record();
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    return ::operator new(size);
}
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    Record();
    return std::malloc(size == 0 ? 1 : size);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return ::operator new(size, tag);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
