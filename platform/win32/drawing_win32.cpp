// Implemented: fonts and text on an Image with GDI. The affected part of the
// image is copied into a 24-bit DIB section, TextOutW draws there (so GDI's
// smoothing blends with the real pixels below), and the part is copied back.
// The default font is the stock system font. Lacking: nothing the program uses.
#include "platform/win32/drawing_win32.h"
#include "platform/win32/dib_win32.h"
#include "platform/win32/scale_win32.h"
#include "platform/win32/text_win32.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace lumidor::platform {

struct Font {
    HFONT handle = nullptr;
};

} // namespace lumidor::platform

namespace lumidor {
namespace {

// The character height of the stock system font at 96 dots per inch.
constexpr int SystemFontPixels = 13;

HFONT HandleOf(const platform::Font* font) {
    return font != nullptr ? font->handle : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

// A memory DC with a DIB section of the given size selected into it.
struct Canvas {
    HDC dc = nullptr;
    win32::Dib dib;
    HGDIOBJ oldBitmap = nullptr;
};

bool OpenCanvas(Canvas& canvas, int width, int height) {
    canvas.dc = CreateCompatibleDC(nullptr);
    if (canvas.dc == nullptr)
        return false;
    canvas.dib = win32::CreateDib(width, height);
    if (canvas.dib.bitmap == nullptr)
        return false;
    canvas.oldBitmap = SelectObject(canvas.dc, canvas.dib.bitmap);
    return true;
}

void CloseCanvas(Canvas& canvas) {
    if (canvas.oldBitmap != nullptr)
        SelectObject(canvas.dc, canvas.oldBitmap);
    if (canvas.dib.bitmap != nullptr)
        DeleteObject(canvas.dib.bitmap);
    if (canvas.dc != nullptr)
        DeleteDC(canvas.dc);
}

} // namespace

namespace win32 {

HFONT FontHandle(const platform::Font* font) {
    return HandleOf(font);
}

} // namespace win32

namespace platform {

Font* LoadFont(std::string_view family, int points, int dpi) {
    if (points <= 0 || dpi <= 0)
        return nullptr;
    // A negative height asks for the character height, without internal leading.
    const int height = -MulDiv(points, dpi, 72);
    const std::wstring face = win32::Widen(family);
    HFONT handle = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                               DEFAULT_PITCH | FF_DONTCARE, face.c_str());
    if (handle == nullptr)
        return nullptr;
    return new Font{handle};
}

Font* LoadDefaultFont(int dpi) {
    if (dpi <= 0)
        return nullptr;
    HFONT handle = nullptr;
    if (dpi == BaseDpi) {
        // The stock font is made for the primary display's scale: at another
        // one, the same font at 96 dots per inch.
        const int systemDpi = win32::SystemDpi();
        LOGFONTW look{};
        if (systemDpi == BaseDpi ||
            GetObjectW(GetStockObject(SYSTEM_FONT), sizeof look, &look) != sizeof look)
            return nullptr;
        look.lfHeight = MulDiv(look.lfHeight, BaseDpi, systemDpi);
        look.lfWidth = 0;
        handle = CreateFontIndirectW(&look);
    } else {
        // The stock font is a bitmap font that keeps its size at every scale:
        // a bold outline sans serif of its character height grows with the chart.
        handle = CreateFontW(-ScaleToDpi(SystemFontPixels, dpi), 0, 0, 0, FW_BOLD, FALSE, FALSE,
                             FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Arial");
    }
    if (handle == nullptr)
        return nullptr;
    return new Font{handle};
}

void ReleaseFont(Font* font) {
    if (font == nullptr)
        return;
    DeleteObject(font->handle);
    delete font;
}

void DrawTextOnImage(Image& image, const Font* font, int x, int y, std::string_view text,
                     Rgb colour, const Rgb* opaqueBackground) {
    if (!CanDrawOn(image) || text.empty())
        return;
    const std::wstring wide = win32::Widen(text);
    if (wide.empty() || wide.size() > 0x7FFFFFFF)
        return;
    const int length = static_cast<int>(wide.size());

    // Measure the cell first; glyphs may overhang it by a little on any side.
    HDC measure = CreateCompatibleDC(nullptr);
    if (measure == nullptr)
        return;
    HGDIOBJ oldFont = SelectObject(measure, HandleOf(font));
    SIZE cell{};
    TEXTMETRICW metrics{};
    const bool measured = GetTextExtentPoint32W(measure, wide.c_str(), length, &cell) &&
                          GetTextMetricsW(measure, &metrics);
    SelectObject(measure, oldFont);
    DeleteDC(measure);
    if (!measured)
        return;
    const long long margin = metrics.tmHeight;
    const long long left = std::max<long long>(0, static_cast<long long>(x) - margin);
    const long long top = std::max<long long>(0, static_cast<long long>(y) - margin);
    const long long right =
        std::min<long long>(image.width, static_cast<long long>(x) + cell.cx + margin);
    const long long bottom =
        std::min<long long>(image.height, static_cast<long long>(y) + cell.cy + margin);
    if (left >= right || top >= bottom)
        return;
    const int width = static_cast<int>(right - left);
    const int height = static_cast<int>(bottom - top);

    Canvas canvas;
    if (OpenCanvas(canvas, width, height)) {
        win32::CopyToDib(image, canvas.dib, static_cast<int>(left), static_cast<int>(top), width,
                         height);
        HGDIOBJ previousFont = SelectObject(canvas.dc, HandleOf(font));
        SetTextAlign(canvas.dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
        SetTextColor(canvas.dc, RGB(colour.red, colour.green, colour.blue));
        if (opaqueBackground != nullptr) {
            SetBkMode(canvas.dc, OPAQUE);
            SetBkColor(canvas.dc,
                       RGB(opaqueBackground->red, opaqueBackground->green, opaqueBackground->blue));
        } else {
            SetBkMode(canvas.dc, TRANSPARENT);
        }
        TextOutW(canvas.dc, static_cast<int>(x - left), static_cast<int>(y - top), wide.c_str(),
                 length);
        GdiFlush();
        SelectObject(canvas.dc, previousFont);
        win32::CopyFromDib(image, canvas.dib, static_cast<int>(left), static_cast<int>(top), width,
                           height);
    }
    CloseCanvas(canvas);
}

} // namespace platform
} // namespace lumidor
