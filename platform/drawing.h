// Text on an Image. Windows renders with GDI; the headless platform with
// FreeType and Liberation Sans, Arial's metric twin.
#pragma once

#include "platform/image.h"
#include "platform/scale.h"

#include <memory>
#include <string_view>

namespace lumidor::platform {

// A loaded font; nullptr stands for the platform's default font of a drawing
// surface (the stock system font on Windows).
struct Font;

// Loads a font by family name and size in points, normal weight, upright, for
// a display of the given dots per inch. Returns nullptr when no font can be made.
Font* LoadFont(std::string_view family, int points, int dpi = BaseDpi);
// The default font of a drawing surface as it looks at 96 dots per inch,
// grown for a display of the given dots per inch. nullptr, the default font
// itself, where that is the same (at 96 on a display of 96) or when no font
// can be made.
Font* LoadDefaultFont(int dpi);
void ReleaseFont(Font* font);

// Owns a loaded font and releases it when it goes, on every path.
struct FontReleaser {
    void operator()(Font* font) const { ReleaseFont(font); }
};
using ScopedFont = std::unique_ptr<Font, FontReleaser>;

// Draws UTF-8 text with the top-left corner of its cell at (x, y). Without a
// background only glyph pixels change; with one the cell is filled first.
// Pixels outside the image are clipped.
void DrawTextOnImage(Image& image, const Font* font, int x, int y, std::string_view text,
                     Rgb colour, const Rgb* opaqueBackground = nullptr);

} // namespace lumidor::platform
