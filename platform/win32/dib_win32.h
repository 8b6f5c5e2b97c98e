// A 24-bit DIB section, rows top first, and the copies of an Image's pixels
// into it and back: what the text drawing and the image view share.
#pragma once

#include "platform/image.h"

#include <windows.h>

#include <cstdint>

namespace lumidor::win32 {

struct Dib {
    HBITMAP bitmap = nullptr; // owned by the caller, freed with DeleteObject
    std::uint8_t* bits = nullptr;
    int stride = 0; // bytes per row, padded to four
};

// A null bitmap when none can be made.
Dib CreateDib(int width, int height);

// Copies the part of the image at (left, top) into the DIB's top-left corner,
// or back from there; a DIB holds blue, green, red where the image holds red,
// green, blue.
void CopyToDib(const Image& image, const Dib& dib, int left, int top, int width, int height);
void CopyFromDib(Image& image, const Dib& dib, int left, int top, int width, int height);

} // namespace lumidor::win32
