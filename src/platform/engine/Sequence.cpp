#include "platform/engine/Sequence.h"

#include "platform/engine/SequenceScheduler.h"

#include <exception>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define RINGSIDE_POOL_FRAMES 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RINGSIDE_POOL_FRAMES 0
#endif
#endif
#ifndef RINGSIDE_POOL_FRAMES
#define RINGSIDE_POOL_FRAMES 1
#endif

namespace ringside {

namespace {

#if RINGSIDE_POOL_FRAMES
// Frames are pooled in 64-byte size classes up to 4 KiB; larger ones go to the global heap.
constexpr std::size_t kGranule = 64;
constexpr std::size_t kBucketCount = 64;

struct FreeFrame {
    FreeFrame* next;
};

// Trivially destructible, so frames still alive during static destruction can be returned safely;
// parked blocks stay reachable from here, so leak checkers do not report them.
constinit FreeFrame* freeFrames[kBucketCount] = {};

std::size_t BucketOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule - 1;
}
#endif

} // namespace

Sequence::Sequence(Sequence&& other) noexcept : coroutine_(std::exchange(other.coroutine_, {})) {}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (coroutine_) {
            coroutine_.destroy();
        }
        coroutine_ = std::exchange(other.coroutine_, {});
    }
    return *this;
}

Sequence::~Sequence() {
    if (coroutine_) {
        coroutine_.destroy();
    }
}

void Sequence::promise_type::unhandled_exception() noexcept {
    std::terminate();
}

void* Sequence::promise_type::operator new(std::size_t size) {
#if RINGSIDE_POOL_FRAMES
    const std::size_t bucket = BucketOf(size);
    if (bucket >= kBucketCount) {
        return ::operator new(size);
    }
    if (FreeFrame* frame = freeFrames[bucket]) {
        freeFrames[bucket] = frame->next;
        return frame;
    }
    return ::operator new((bucket + 1) * kGranule);
#else
    // Sanitizer builds use the plain heap so use-after-free of a frame is caught.
    return ::operator new(size);
#endif
}

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
#if RINGSIDE_POOL_FRAMES
    const std::size_t bucket = BucketOf(size);
    if (bucket >= kBucketCount) {
        ::operator delete(frame);
        return;
    }
    freeFrames[bucket] = ::new (frame) FreeFrame{freeFrames[bucket]};
#else
    (void)size;
    ::operator delete(frame);
#endif
}

bool SequenceAwaiter::await_ready() const noexcept {
    return wait_.WaitKind == SequenceWait::Kind::Tween && wait_.Tween.IsCompleted();
}

void SequenceAwaiter::await_suspend(coro::coroutine_handle<>) noexcept {
    promise_.scheduler_->BeginWait(promise_.slot_, wait_);
}

bool SequenceHandle::IsRunning() const {
    return scheduler_ != nullptr && scheduler_->IsRunning(*this);
}

} // namespace ringside
