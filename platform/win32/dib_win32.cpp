/*
 * Makes 24-bit top-down DIB sections and copies rectangles of an Image's packed three-byte pixels
 * into them and back, swapping the first and third byte of each pixel. CreateDib returns the
 * bitmap, its bits and a row stride rounded up to four bytes. The copies walk the rectangle row by
 * row, finding each image row from the image's own width and each DIB row from the stride.
 */
#include "platform/win32/dib_win32.h"

namespace lumidor::win32 {
namespace {

// Red, green, blue to blue, green, red, and back: the same reversal.
void ReverseColourOrder(const std::uint8_t* from, std::uint8_t* to, int pixels) {
    for (int pixel = 0; pixel < pixels; ++pixel, from += 3, to += 3) {
        to[0] = from[2];
        to[1] = from[1];
        to[2] = from[0];
    }
}

std::size_t ImageOffset(const Image& image, int left, int top) {
    // Example: width 10, left 2, top 3 gives (3 * 10 + 2) * 3 = 96 bytes.
    return (static_cast<std::size_t>(top) * image.width + left) * 3;
}

} // namespace

Dib CreateDib(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down rows, like the image
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr)
        return {};
    // A bitmap without bits is freed, and the empty Dib gives the caller a null bitmap.
    if (bits == nullptr) {
        DeleteObject(bitmap);
        return {};
    }
    // Rows are padded to four bytes: width 5 needs 15 bytes and gets (15 + 3) & ~3 = 16.
    return {bitmap, static_cast<std::uint8_t*>(bits), (width * 3 + 3) & ~3};
}

void CopyToDib(const Image& image, const Dib& dib, int left, int top, int width, int height) {
    for (int row = 0; row < height; ++row)
        ReverseColourOrder(image.pixels.data() + ImageOffset(image, left, top + row),
                           dib.bits + static_cast<std::size_t>(row) * dib.stride, width);
}

void CopyFromDib(Image& image, const Dib& dib, int left, int top, int width, int height) {
    for (int row = 0; row < height; ++row)
        ReverseColourOrder(dib.bits + static_cast<std::size_t>(row) * dib.stride,
                           image.pixels.data() + ImageOffset(image, left, top + row), width);
}

} // namespace lumidor::win32
