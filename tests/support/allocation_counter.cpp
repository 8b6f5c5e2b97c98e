/*
 * Replaces the test binary's global operator new and delete, so every allocation goes through
 * Allocate and every release goes through Release. Each block is a malloc'd header that holds the
 * requested size, followed by the caller's bytes. Allocate adds that size to the live total, and
 * Release subtracts whatever the header says. Both counters are atomics, so allocations on several
 * threads add up, and the two lumidor::testing functions only load them. The throwing forms turn a
 * null from Allocate into std::bad_alloc, while the nothrow forms hand the null back.
 */
#include "tests/support/allocation_counter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> allocations{0};
std::atomic<long long> liveBytes{0};

// Each block carries its size in front, so delete knows what it gives back.
// The header keeps the alignment that malloc promises.
constexpr std::size_t HeaderSize = alignof(std::max_align_t);

void* Allocate(std::size_t size) noexcept {
    // The call is counted before malloc runs, so a request that fails still counts as a call.
    ++allocations;
    // A zero-byte request still gets a header, so it comes back as a distinct non-null pointer
    // unless malloc fails.
    void* block = std::malloc(size + HeaderSize);
    if (block == nullptr)
        return nullptr;
    *static_cast<std::size_t*>(block) = size;
    liveBytes += static_cast<long long>(size);
    // Offsetting by a header of alignof(std::max_align_t) bytes keeps the returned pointer as
    // aligned as malloc's own.
    return static_cast<unsigned char*>(block) + HeaderSize;
}

void Release(void* pointer) noexcept {
    if (pointer == nullptr)
        return;
    // Steps back to the start of the malloc'd block, where Allocate stored the requested size.
    void* block = static_cast<unsigned char*>(pointer) - HeaderSize;
    liveBytes -= static_cast<long long>(*static_cast<std::size_t*>(block));
    std::free(block);
}

void* AllocateOrThrow(std::size_t size) {
    void* pointer = Allocate(size);
    if (pointer == nullptr)
        throw std::bad_alloc();
    return pointer;
}

} // namespace

namespace lumidor::testing {

long long AllocationCount() {
    return allocations.load();
}

long long LiveAllocatedBytes() {
    return liveBytes.load();
}

} // namespace lumidor::testing

void* operator new(std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* pointer) noexcept {
    Release(pointer);
}
void operator delete[](void* pointer) noexcept {
    Release(pointer);
}
// The sized forms ignore the size they are passed and take the one in the header, as the unsized
// forms do.
void operator delete(void* pointer, std::size_t) noexcept {
    Release(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
    Release(pointer);
}
void operator delete(void* pointer, const std::nothrow_t&) noexcept {
    Release(pointer);
}
void operator delete[](void* pointer, const std::nothrow_t&) noexcept {
    Release(pointer);
}
