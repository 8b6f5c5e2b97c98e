#include "reports/html_export.h"

#include "core/control_numbers.h"
#include "core/message_title.h"
#include "core/session_end.h"
#include "history/session_ends.h"
#include "platform/drawing.h"
#include "platform/files.h"
#include "platform/toolkit.h"
#include "reports/csv_files.h"
#include "reports/csv_tables.h"
#include "reports/html_document.h"
#include "reports/period_list.h"
#include "reports/png_batch.h"
#include "reports/usage_chart.h"
#include "reports/utf8.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lumidor {

namespace {

constexpr int CaptionX = 2;
constexpr int CaptionFromBottom = 14;

// The ticked items of an export list, in list order.
std::vector<std::string> TickedPeriods(int control) {
    std::vector<std::string> texts;
    const int count = platform::ItemCount(control);
    for (int item = 0; item < count; ++item)
        if (platform::IsItemChecked(control, item))
            texts.push_back(platform::CellText(control, item, 0));
    return texts;
}

// The image lines of the periods; their charts go into the batch.
std::string ExportCharts(ChartSurfaces& surfaces, const std::filesystem::path& dataFolder, int view,
                         const std::vector<std::string>& periodTexts,
                         const std::filesystem::path& exportFolder, PngBatch& charts) {
    std::string lines;
    for (const std::string& periodText : periodTexts) {
        DrawExportChart(surfaces, dataFolder, view, periodText);
        // A file that cannot be written is left out; the document still names it.
        if (auto path = FileInFolder(exportFolder / ExportImagesFolderName, periodText + ".png"))
            AddToPngBatch(charts, surfaces.ExportImage, *path);
        lines += ExportImageLine(periodText);
    }
    return lines;
}

std::string HistoryRowsHtml(std::span<const HistoryRecord> sessions) {
    std::string rows;
    for (const HistoryRecord& record : sessions)
        rows += ExportHistoryRow(record);
    return rows;
}

// The texts of the list's "Ende" column for the sessions.
std::vector<std::string> SessionEndTexts(const std::filesystem::path& dataFolder,
                                         std::span<const HistoryRecord> sessions) {
    const SessionEnds ends = ReadSessionEnds(dataFolder);
    std::vector<std::string> texts;
    texts.reserve(sessions.size());
    for (const HistoryRecord& session : sessions)
        texts.emplace_back(SessionEndText(SessionEndOf(ends, session.switchOn)));
    return texts;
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
    return HistoryRowsHtml(HistorySessions(dataFolder));
}

void ExportHtml(ChartSurfaces& surfaces, const std::filesystem::path& dataFolder) {
    const std::filesystem::path exportFolder =
        platform::ChooseFolder(ExportChooserCaption, std::filesystem::path(ExportInitialSelection));
    if (exportFolder.empty())
        return;
    // Already there or impossible: the charts then fail one by one, silently.
    platform::MakeFolder(exportFolder / ExportImagesFolderName);

    const std::vector<std::string> weeks = TickedPeriods(control::WeekExportList);
    const std::vector<std::string> years = TickedPeriods(control::YearExportList);
    PngBatch charts = StartPngBatch();
    const std::string weekImages =
        ExportCharts(surfaces, dataFolder, WeekView, weeks, exportFolder, charts);
    const std::string yearImages =
        ExportCharts(surfaces, dataFolder, YearView, years, exportFolder, charts);
    FinishPngBatch(charts);
    // One read of the history for the page and the table.
    const std::vector<HistoryRecord> sessions =
        platform::ControlState(control::IncludeHistoryCheckbox) != 0 ? HistorySessions(dataFolder)
                                                                     : std::vector<HistoryRecord>{};
    const std::string historyRows = HistoryRowsHtml(sessions);

    if (weekImages.empty() && yearImages.empty() && historyRows.empty()) {
        ShowExportMessage(NothingToExportMessage, platform::MessageIcon::Warning);
        return;
    }
    // The tables for a spreadsheet first: a file that a spreadsheet holds open
    // fails the export before the document is replaced, so the folder keeps
    // the earlier export's document beside its tables.
    const CsvTables tables{WeeksCsv(dataFolder, weeks), YearsCsv(dataFolder, years),
                           SessionsCsv(sessions, SessionEndTexts(dataFolder, sessions))};
    if (const std::optional<CsvFailure> failure = WriteCsvFiles(exportFolder, tables)) {
        ShowExportMessage(CsvFailureMessage(*failure), platform::MessageIcon::Error);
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
