// The heavy paths of the reports: one chart, one PNG file at level 9, and a
// large export (100 weeks, 100 years, 10,000 sessions).
#include "core/bytes.h"
#include "core/control_numbers.h"
#include "platform/drawing.h"
#include "platform/headless/headless.h"
#include "platform/toolkit.h"
#include "reports/html_export.h"
#include "reports/period_list.h"
#include "reports/png_writer.h"
#include "reports/usage_chart.h"
#include "tests/support/headless_support.h"
#include "tests/support/temp_folder.h"
#include "ui/app.h"

#include <benchmark/benchmark.h>

namespace lumidor {
namespace {

namespace fs = std::filesystem;

// Sets up a temporary data folder with its Weeks and Months folders, and an App whose two chart
// images and chart font are ready. The benchmarks below can then draw and export without the
// program's start.
struct ReportScene {
    testing::TempFolder temp;
    App app;

    // The headless platform is reset before the font is loaded through it.
    ReportScene() {
        headless::Reset();
        app.start.DataFolder = temp / "Data" / "";
        fs::create_directories(app.start.DataFolder / "Weeks");
        fs::create_directories(app.start.DataFolder / "Months");
        app.charts.ChartImage = MakeImage(ChartImageWidth, ChartImageHeight);
        app.charts.ExportImage = MakeImage(ExportImageWidth, ExportImageHeight);
        app.charts.ChartFont.reset(platform::LoadFont("Arial", 7));
    }
    // The font is released before the reset, the reverse of the constructor's order.
    ~ReportScene() {
        app.charts.ChartFont.reset();
        headless::Reset();
    }

    void WriteWeek(int year, int week) {
        // A week file is 31 bytes: the week number in byte 0, the year as 16 bits in bytes 1 and
        // 2, then seven 32-bit minute counts from byte 3.
        std::vector<std::uint8_t> bytes(31);
        bytes[0] = static_cast<std::uint8_t>(week);
        StoreInt16(bytes.data() + 1, static_cast<std::int16_t>(year));
        for (int day = 0; day < 7; ++day)
            StoreInt32(bytes.data() + 3 + 4 * day, (week * 97 + day * 211) % 1440);
        testing::WriteFileBytes(app.start.DataFolder / "Weeks" /
                                    (std::to_string(year) + "-" + std::to_string(week) + ".dat"),
                                bytes);
    }
    void WriteYear(int year) {
        // A year file is 50 bytes: the year as 16 bits, then twelve 32-bit minute counts from byte
        // 2.
        std::vector<std::uint8_t> bytes(50);
        StoreInt16(bytes.data(), static_cast<std::int16_t>(year));
        for (int month = 0; month < 12; ++month)
            StoreInt32(bytes.data() + 2 + 4 * month, (year * 7919 + month * 3001) % 43200);
        testing::WriteFileBytes(app.start.DataFolder / "Months" / (std::to_string(year) + ".dat"),
                                bytes);
    }
};

void DrawWeekChart(benchmark::State& state) {
    ReportScene scene;
    scene.WriteWeek(2011, 42);
    for (auto _ : state) {
        // Kind 0 with "2011-42" names the week file written just above.
        DrawUsageChart(scene.app.charts.ChartImage, scene.app.charts.ChartFont.get(),
                       scene.app.start.DataFolder, 0, "2011-42");
        benchmark::DoNotOptimize(scene.app.charts.ChartImage.pixels.data());
    }
}
BENCHMARK(DrawWeekChart)->Unit(benchmark::kMicrosecond);

void EncodeChartPng(benchmark::State& state) {
    ReportScene scene;
    scene.WriteYear(2011);
    DrawUsageChart(scene.app.charts.ExportImage, scene.app.charts.ChartFont.get(),
                   scene.app.start.DataFolder, 1, "2011");
    // Keeps the size of the last encoding for the bytes counter; a failed encoding counts as 0.
    std::size_t size = 0;
    for (auto _ : state) {
        const auto bytes = EncodePng(scene.app.charts.ExportImage);
        size = bytes ? bytes->size() : 0;
        benchmark::DoNotOptimize(size);
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(EncodeChartPng)->Unit(benchmark::kMillisecond);

void WriteChartPngFile(benchmark::State& state) {
    ReportScene scene;
    scene.WriteYear(2011);
    DrawUsageChart(scene.app.charts.ExportImage, scene.app.charts.ChartFont.get(),
                   scene.app.start.DataFolder, 1, "2011");
    for (auto _ : state)
        benchmark::DoNotOptimize(
            WritePngFile(scene.app.charts.ExportImage, scene.temp / "2011.png"));
}
BENCHMARK(WriteChartPngFile)->Unit(benchmark::kMillisecond);

void ExportHundredWeeksHundredYearsTenThousandSessions(benchmark::State& state) {
    ReportScene scene;
    for (int i = 0; i < 100; ++i) {
        // Weeks 1 to 50 of 2000 and 2001 give the 100 week files, and the years 1900 to 1999 give
        // the 100 year files. For example, i = 73 writes week 24 of 2001.
        scene.WriteWeek(2000 + i / 50, 1 + i % 50);
        scene.WriteYear(1900 + i);
    }
    std::vector<std::uint8_t> history;
    for (int i = 0; i < 10000; ++i) {
        // Sessions last one hour and start two hours apart, beginning at 1,300,000,000.
        const auto record =
            EncodeHistoryRecord({1300000000 + i * 7200, 1300000000 + i * 7200 + 3600});
        history.insert(history.end(), record.begin(), record.end());
    }
    testing::WriteFileBytes(scene.app.start.DataFolder / "History.dat", history);

    // The export reads the checked items and the history checkbox from controls, so a headless
    // window with these three controls is built.
    platform::MainWindowSetup window;
    platform::CreateMainWindow(window);
    using platform::ControlKind;
    platform::CreateControl(
        {control::WeekExportList, ControlKind::CheckboxList, 4, 0, 0, 0, 0, ""});
    platform::CreateControl(
        {control::YearExportList, ControlKind::CheckboxList, 4, 0, 0, 0, 0, ""});
    platform::CreateControl(
        {control::IncludeHistoryCheckbox, ControlKind::Checkbox, 4, 0, 0, 0, 0, ""});
    FillPeriodList(scene.app.start.DataFolder, 0, control::WeekExportList);
    FillPeriodList(scene.app.start.DataFolder, 1, control::YearExportList);
    // All 100 items of each list are checked, so every period goes into the export.
    for (int item = 0; item < 100; ++item) {
        headless::SetItemChecked(control::WeekExportList, item, true);
        headless::SetItemChecked(control::YearExportList, item, true);
    }
    platform::SetControlState(control::IncludeHistoryCheckbox, 1);
    const fs::path folder = scene.temp / "Export";
    fs::create_directories(folder);

    for (auto _ : state) {
        // A folder choice is queued anew for each export.
        headless::QueueChosenFolder(folder);
        ExportHtml(scene.app.charts, scene.app.start.DataFolder);
    }
    state.counters["document bytes"] =
        static_cast<double>(fs::file_size(folder / "Lumidor Export.html"));
    // Only the last message shown is checked; it must be the export's done message.
    if (headless::ShownMessages().back().text != ExportDoneMessage)
        state.SkipWithError("the export failed");
}
// The charts are encoded on worker threads: the CPU time of this thread alone
// would leave most of the work out.
BENCHMARK(ExportHundredWeeksHundredYearsTenThousandSessions)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace
} // namespace lumidor
