/*
 * Helpers for image tests: a canvas filled with one colour, and the inclusive box around every
 * pixel that no longer matches the background.
 */
#include "tests/support/image_support.h"

#include <algorithm>

namespace lumidor::testing {

Box ChangedBox(const Image& image, Rgb background) {
    Box box;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (PixelAt(image, x, y) != background) {
                // A Box starts inverted, so the first differing pixel sets all four edges; if only
                // (3,5) changed the box is {3,5,3,5}, and an unchanged image leaves it empty.
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

Image FilledImage(int width, int height, Rgb colour) {
    Image image = MakeImage(width, height);
    FillBox(image, 0, 0, width, height, colour);
    return image;
}

} // namespace lumidor::testing
