#include "reports/html_export.h"

#include "core/control_numbers.h"
#include "core/message_title.h"
#include "history/history_file.h"
#include "platform/drawing.h"
#include "platform/files.h"
#include "platform/toolkit.h"
#include "reports/html_document.h"
#include "reports/period_list.h"
#include "reports/png_batch.h"
#include "reports/usage_chart.h"
#include "reports/utf8.h"

#include <limits>
#include <optional>
#include <span>

namespace lumidor {

namespace {

constexpr int CaptionX = 2;
constexpr int CaptionFromBottom = 14;

// The image lines of every ticked item of an export list, in list order; the
// charts go into the batch.
std::string ExportTickedPeriods(ChartSurfaces& surfaces, const std::filesystem::path& dataFolder,
                                int view, int control, const std::filesystem::path& exportFolder,
                                PngBatch& charts) {
    std::string lines;
    const int count = platform::ItemCount(control);
    for (int item = 0; item < count; ++item) {
        if (!platform::IsItemChecked(control, item))
            continue;
        const std::string periodText = platform::CellText(control, item, 0);
        DrawExportChart(surfaces, dataFolder, view, periodText);
        // A file that cannot be written is left out; the document still names it.
        if (auto path = FileInFolder(exportFolder / ExportImagesFolderName, periodText + ".png"))
            AddToPngBatch(charts, surfaces.ExportImage, *path);
        lines += ExportImageLine(periodText);
    }
    return lines;
}

void ShowExportMessage(std::string_view text, platform::MessageIcon icon) {
    platform::ShowMessage(MessageTitle, text, icon, platform::MessageButtons::Ok);
}

} // namespace

void DrawExportChart(ChartSurfaces& charts, const std::filesystem::path& dataFolder, int view,
                     const std::string& periodText) {
    Image& image = charts.ExportImage;
    DrawUsageChart(image, charts.ChartFont.get(), dataFolder, view, periodText);
    if (CanDrawOn(image)) {
        const std::string caption = (view == WeekView ? " Woche: " : " Jahr: ") + periodText + " ";
        platform::DrawTextOnImage(image, charts.ChartFont.get(), CaptionX,
                                  image.height - CaptionFromBottom, caption, Black, &White);
    }
}

std::string HistoryRowsHtml(const std::filesystem::path& dataFolder) {
    // All of them are the newest; a trailing piece is no record and a failed
    // read ends them at what was read.
    const std::optional<HistoryTail> history =
        ReadHistoryTail(dataFolder / HistoryFileName, std::numeric_limits<std::size_t>::max());
    std::string rows;
    if (history)
        for (const HistoryRecord& record : history->newest)
            rows += ExportHistoryRow(record);
    return rows;
}

void ExportHtml(ChartSurfaces& surfaces, const std::filesystem::path& dataFolder) {
    const std::filesystem::path exportFolder =
        platform::ChooseFolder(ExportChooserCaption, std::filesystem::path(ExportInitialSelection));
    if (exportFolder.empty())
        return;
    // Already there or impossible: the charts then fail one by one, silently.
    platform::MakeFolder(exportFolder / ExportImagesFolderName);

    PngBatch charts = StartPngBatch();
    const std::string weekImages = ExportTickedPeriods(
        surfaces, dataFolder, WeekView, control::WeekExportList, exportFolder, charts);
    const std::string yearImages = ExportTickedPeriods(
        surfaces, dataFolder, YearView, control::YearExportList, exportFolder, charts);
    FinishPngBatch(charts);
    const std::string historyRows = platform::ControlState(control::IncludeHistoryCheckbox) != 0
                                        ? HistoryRowsHtml(dataFolder)
                                        : std::string();

    if (weekImages.empty() && yearImages.empty() && historyRows.empty()) {
        ShowExportMessage(NothingToExportMessage, platform::MessageIcon::Warning);
        return;
    }
    // The whole document or none: a failed write keeps an earlier document
    // and is reported, never announced as done.
    const std::string document = ExportDocument(weekImages, yearImages, historyRows);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(document.data());
    if (!platform::ReplaceFileAtomically(exportFolder / ExportDocumentFileName,
                                         std::span<const std::uint8_t>(bytes, document.size()))) {
        ShowExportMessage(ExportFailedMessage, platform::MessageIcon::Error);
        return;
    }
    ShowExportMessage(ExportDoneMessage, platform::MessageIcon::Information);
}

} // namespace lumidor
