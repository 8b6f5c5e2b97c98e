// The charts drawn with GDI's fonts: the layout holds whatever the glyphs look
// like, and the pictures are kept for a look (LUMIDOR_ARTIFACTS).
#include "core/bytes.h"
#include "platform/drawing.h"
#include "platform/win32/drawing_win32.h"
#include "reports/html_export.h"
#include "reports/period_list.h"
#include "reports/png_writer.h"
#include "reports/usage_chart.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace lumidor {
namespace {

namespace fs = std::filesystem;

void KeepForALook(const Image& image, const wchar_t* name) {
    const wchar_t* artifacts = _wgetenv(L"LUMIDOR_ARTIFACTS");
    if (artifacts == nullptr)
        return;
    std::error_code error;
    fs::create_directories(artifacts, error);
    WritePngFile(image, fs::path(artifacts) / name);
}

// The image with black text drawn over it by GDI itself, in the given font,
// its cell filled with the cell colour when one is given: the reference a
// chart's text must match.
Image DrawnByGdi(const Image& below, HFONT font, int x, int y, const std::wstring& text,
                 const Rgb* cell = nullptr) {
    Image image = below;
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = image.width;
    info.bmiHeader.biHeight = -image.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dc == nullptr || bitmap == nullptr || bits == nullptr) {
        ADD_FAILURE() << "no DIB section";
        return image;
    }
    const int stride = (image.width * 3 + 3) & ~3;
    auto* rows = static_cast<std::uint8_t*>(bits);
    for (int py = 0; py < image.height; ++py)
        for (int px = 0; px < image.width; ++px) {
            const Rgb pixel = PixelAt(image, px, py);
            std::uint8_t* dib = rows + py * stride + px * 3;
            dib[0] = pixel.blue;
            dib[1] = pixel.green;
            dib[2] = pixel.red;
        }
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, cell != nullptr ? OPAQUE : TRANSPARENT);
    if (cell != nullptr)
        SetBkColor(dc, RGB(cell->red, cell->green, cell->blue));
    SetTextColor(dc, RGB(0, 0, 0));
    TextOutW(dc, x, y, text.c_str(), static_cast<int>(text.size()));
    GdiFlush();
    for (int py = 0; py < image.height; ++py)
        for (int px = 0; px < image.width; ++px) {
            const std::uint8_t* dib = rows + py * stride + px * 3;
            SetPixel(image, px, py, {dib[2], dib[1], dib[0]});
        }
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return image;
}

// How many pixels of rows top .. bottom - 1 differ between two images.
int DifferingPixels(const Image& one, const Image& other, int top, int bottom) {
    int differing = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < one.width; ++x)
            differing += PixelAt(one, x, y) == PixelAt(other, x, y) ? 0 : 1;
    return differing;
}

// A data folder with the week 2011-5 and the year 2011, the program's two
// images and the chart font.
class Win32Chart : public ::testing::Test {
  protected:
    void SetUp() override {
        dataFolder = temp / L"Data" / L"";
        fs::create_directories(dataFolder / L"Weeks");
        fs::create_directories(dataFolder / L"Months");
        charts.ChartImage = MakeImage(ChartImageWidth, ChartImageHeight);
        charts.ExportImage = MakeImage(ExportImageWidth, ExportImageHeight);
        charts.ChartFont.reset(platform::LoadFont("Arial", 7));
        ASSERT_NE(charts.ChartFont, nullptr);

        std::vector<std::uint8_t> week(31);
        const std::int32_t minutes[7] = {1440, 600, 60, 0, 720, 1000, 30};
        for (int i = 0; i < 7; ++i)
            StoreInt32(week.data() + 3 + 4 * i, minutes[i]);
        testing::WriteFileBytes(dataFolder / L"Weeks" / L"2011-5.dat", week);
        std::vector<std::uint8_t> year(50);
        const std::int32_t months[12] = {44640, 30000, 1440,  20000, 5000, 0,
                                         7000,  12000, 40059, 100,   1,    43200};
        for (int i = 0; i < 12; ++i)
            StoreInt32(year.data() + 2 + 4 * i, months[i]);
        testing::WriteFileBytes(dataFolder / L"Months" / L"2011.dat", year);
    }

    testing::TempFolder temp;
    std::filesystem::path dataFolder;
    ChartSurfaces charts;
};

TEST_F(Win32Chart, AxisTextInTheSystemFontAndScaleLabelsInTheChartFont) {
    const HFONT systemFont = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    const HFONT chartFont = win32::FontHandle(charts.ChartFont.get());
    const int width = ChartImageWidth;
    const int height = ChartImageHeight;
    Image white = MakeImage(width, height);
    FillBox(white, 0, 0, width, height, White);
    // The zero line as the chart draws it, under its label.
    Image zeroLine = white;
    HorizontalLine(zeroLine, 30, height - 40, width - 40, Yellow);

    struct Case {
        int view;
        std::wstring axisText;
        int axisX;
        std::wstring zeroLabel;
    };
    const Case cases[] = {
        {0, L"Mo       Di       Mi       Do       Fr       Sa       So", 40, L"  0 Std."},
        {1, L"Jan Feb M\u00E4r Apr Mai Jun Jul Aug Sep Okt Nov Dez", 30, L"  0 Tage"},
    };
    for (const Case& c : cases) {
        // No usage file: no bars, only grid, labels and axis text.
        DrawUsageChart(charts.ChartImage, charts.ChartFont.get(), dataFolder, c.view, "1999");
        const Image& chart = charts.ChartImage;

        // The bottom 30 rows hold the axis text alone.
        const Image inSystemFont = DrawnByGdi(white, systemFont, c.axisX, height - 30, c.axisText);
        const Image inChartFont = DrawnByGdi(white, chartFont, c.axisX, height - 30, c.axisText);
        ASSERT_GT(DifferingPixels(inSystemFont, inChartFont, height - 30, height), 0);
        EXPECT_EQ(DifferingPixels(chart, inSystemFont, height - 30, height), 0) << c.view;

        // The zero line's label 6 rows above it, clear of the next line's label.
        const Image labelInChartFont = DrawnByGdi(zeroLine, chartFont, 2, height - 46, c.zeroLabel);
        const Image labelInSystemFont =
            DrawnByGdi(zeroLine, systemFont, 2, height - 46, c.zeroLabel);
        ASSERT_GT(DifferingPixels(labelInChartFont, labelInSystemFont, height - 48, height - 30),
                  0);
        EXPECT_EQ(DifferingPixels(chart, labelInChartFont, height - 48, height - 30), 0) << c.view;
    }
}

TEST_F(Win32Chart, BarsGridAndTextKeepTheirPlaces) {
    DrawUsageChart(charts.ChartImage, charts.ChartFont.get(), dataFolder, 0, "2011-5");
    KeepForALook(charts.ChartImage, L"chart-week-win32.png");
    const Image& image = charts.ChartImage;
    // Away from the labels (x < 40) and the axis text (rows 190 .. 209).
    const int heights[7] = {165, 69, 7, 0, 82, 110, 0};
    const int lefts[7] = {45, 90, 133, 177, 223, 265, 309};
    const int grid[13] = {0, 14, 28, 41, 55, 69, 82, 96, 110, 124, 138, 151, 165};
    int misses = 0;
    for (int y = 0; y < 220; ++y)
        for (int x = 40; x < 365; ++x) {
            if (y >= 190 && y < 210)
                continue;
            Rgb want = White;
            for (int offset : grid)
                if (y == 220 - offset - 40 && x <= 354)
                    want = Yellow;
            for (int i = 0; i < 7; ++i)
                if (x >= lefts[i] && x < lefts[i] + 8 && y >= 180 - heights[i] && y < 180)
                    want = Green;
            misses += PixelAt(image, x, y) == want ? 0 : 1;
        }
    EXPECT_EQ(misses, 0);
    int dark = 0;
    for (int y = 190; y < 210; ++y)
        for (int x = 40; x < 365; ++x)
            dark += PixelAt(image, x, y).red < 128 ? 1 : 0;
    EXPECT_GT(dark, 60) << "the axis text in the system font";
}

// The caption below an exported chart: the text written out here, drawn by
// GDI itself at (2, 226) in a font made here as the chart font is described
// (Arial, 7 points: 9 pixels at 96 dots per inch), black on an opaque white cell.
TEST_F(Win32Chart, ExportCaptionIsItsTextInTheChartFontBlackOnWhite) {
    const HFONT arial = CreateFontW(-9, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                    DEFAULT_PITCH | FF_DONTCARE, L"Arial");
    ASSERT_NE(arial, nullptr);
    struct Case {
        int view;
        std::string period;
        std::wstring caption;
        std::wstring otherViewsCaption;
    };
    const Case cases[] = {
        {WeekView, "2011-5", L" Woche: 2011-5 ", L" Jahr: 2011-5 "},
        {YearView, "2011", L" Jahr: 2011 ", L" Woche: 2011 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        DrawUsageChart(charts.ExportImage, charts.ChartFont.get(), dataFolder, c.view, c.period);
        const Image bare = charts.ExportImage;
        const Image reference = DrawnByGdi(bare, arial, 2, 226, c.caption, &White);
        ASSERT_GT(DifferingPixels(reference,
                                  DrawnByGdi(bare, arial, 2, 226, c.otherViewsCaption, &White), 226,
                                  240),
                  0);

        DrawExportChart(charts, dataFolder, c.view, c.period);
        EXPECT_EQ(DifferingPixels(charts.ExportImage, reference, 226, 240), 0) << "caption rows";
        EXPECT_EQ(DifferingPixels(charts.ExportImage, bare, 0, 226), 0) << "the chart above";
        if (c.view == YearView)
            KeepForALook(charts.ExportImage, L"chart-year-win32.png");
    }
    DeleteObject(arial);
}

} // namespace
} // namespace lumidor
