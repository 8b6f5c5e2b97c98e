#include "history/history.h"

#include "core/control_numbers.h"
#include "core/date_text.h"
#include "core/limits.h"
#include "history/history_file.h"
#include "platform/toolkit.h"

#include <vector>

namespace lumidor {
namespace {

void AddHistoryRow(const HistoryRecord& record) {
    const int row = platform::AddItem(control::HistoryList, SessionLabel(record.switchOn));
    if (row >= 0)
        platform::SetCellText(control::HistoryList, row, 1, SessionLabel(record.switchOff));
}

// A cell's session label back to its value: the text after the weekday's comma.
DateValue ReadBackCell(int row, int column) {
    const std::string text = platform::CellText(control::HistoryList, row, column);
    return ParseDateText(ReadBackDateMask, TextField(text, 2, ","));
}

} // namespace

void LoadAndTrimHistory(const std::filesystem::path& dataFolder, bool mayRewriteFile) {
    // Without the field there is no limit to trim to: its 0 would keep one
    // record. The list then shows as many rows as any limit could.
    const bool limitKnown = platform::ControlExists(control::HistoryLimitField);
    const int limit = limitKnown
                          ? LimitAsFieldHoldsIt(platform::ControlState(control::HistoryLimitField))
                          : MostKept;
    const std::filesystem::path file = dataFolder / HistoryFileName;
    const std::optional<HistoryTail> tail = ReadHistoryTail(file, static_cast<std::size_t>(limit));
    if (!tail)
        return;
    for (const HistoryRecord& record : tail->newest)
        AddHistoryRow(record);
    // Records that were never read must not be dropped by a rewrite.
    if (!mayRewriteFile || !limitKnown || !tail->readToEnd ||
        tail->recordCount <= static_cast<std::uint64_t>(limit))
        return;

    // A list that could not take the rows must not empty the file.
    const int rows = platform::ItemCount(control::HistoryList);
    if (rows != static_cast<int>(tail->newest.size()))
        return;
    std::vector<HistoryRecord> kept;
    kept.reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row)
        kept.push_back({ReadBackCell(row, 0), ReadBackCell(row, 1)});
    ReplaceHistoryFile(file, kept);
}

int AddStartRow(DateValue switchOn) {
    return platform::AddItem(control::HistoryList, SessionLabel(switchOn));
}

void ShowSwitchOff(int row, DateValue switchOff) {
    if (row >= 0)
        platform::SetCellText(control::HistoryList, row, 1, SessionLabel(switchOff));
}

void ShowSwitchOn(int row, DateValue switchOn) {
    if (row >= 0)
        platform::SetCellText(control::HistoryList, row, 0, SessionLabel(switchOn));
}

} // namespace lumidor
