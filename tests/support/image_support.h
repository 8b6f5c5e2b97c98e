// Images for the tests of drawn text: a filled image, and the box around the
// pixels a drawing changed on it.
#pragma once

#include "platform/image.h"

namespace lumidor::testing {

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1; // inclusive
    bool empty() const { return right < 0; }
};

// The box of every pixel that differs from the colour.
Box ChangedBox(const Image& image, Rgb background);

Image FilledImage(int width, int height, Rgb colour);

} // namespace lumidor::testing
