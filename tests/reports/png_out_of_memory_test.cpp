// A PNG whose buffer cannot grow: libpng's error leaves the encoder by a long
// jump, which must not leave a caught exception behind. Its own program, as it
// replaces the global allocation functions.
#include "reports/png_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <new>

namespace {

thread_local bool refuseAllocations = false;

} // namespace

void* operator new(std::size_t size) {
    if (refuseAllocations)
        throw std::bad_alloc();
    if (void* memory = std::malloc(size != 0 ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace lumidor {
namespace {

TEST(PngOutOfMemory, FailsAndLeavesNoExceptionBehind) {
    Image image = MakeImage(365, 240);
    FillBox(image, 10, 10, 100, 100, Green);

    refuseAllocations = true;
    const bool encoded = EncodePng(image).has_value();
    refuseAllocations = false;

    EXPECT_FALSE(encoded);
    EXPECT_EQ(std::current_exception(), nullptr) << "the bad_alloc is still held as caught";
    EXPECT_TRUE(EncodePng(image).has_value()) << "the next chart encodes as ever";
}

} // namespace
} // namespace lumidor
