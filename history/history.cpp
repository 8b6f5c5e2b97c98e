#include "history/history.h"

#include "core/control_numbers.h"
#include "core/date_text.h"
#include "core/limits.h"
#include "history/history_file.h"
#include "history/session_ends.h"
#include "platform/toolkit.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace lumidor {
namespace {

// The columns of the list.
constexpr int SwitchOffColumn = 1;
constexpr int DurationColumn = 2;
constexpr int EndColumn = 3;

void AddHistoryRow(const HistoryRecord& record, SessionEnd end) {
    const int row = platform::AddItem(control::HistoryList, SessionLabel(record.switchOn));
    ShowSessionEnd(row, record, end);
}

// A cell's session label back to its value: the text after the weekday's comma.
DateValue ReadBackCell(int row, int column) {
    const std::string text = platform::CellText(control::HistoryList, row, column);
    return ParseDateText(ReadBackDateMask, TextField(text, 2, ","));
}

// The records stand in the order of their appends; a clock set back may have
// given a later one an earlier switch-on.
DateValue EarliestSwitchOn(const std::vector<HistoryRecord>& records) {
    return std::ranges::min(records, {}, &HistoryRecord::switchOn).switchOn;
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
    const SessionEnds ends = ReadSessionEnds(dataFolder);
    for (const HistoryRecord& record : tail->newest)
        AddHistoryRow(record, SessionEndOf(ends, record.switchOn));
    // The notes of sessions the file no longer holds go, as the trim of an
    // earlier start may have left them; the sessions still to come in stay.
    if (mayRewriteFile && limitKnown && tail->readToEnd && !tail->newest.empty() &&
        tail->recordCount <= static_cast<std::uint64_t>(limit))
        KeepSessionEndsFrom(dataFolder, EarliestSwitchOn(tail->newest));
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
    if (ReplaceHistoryFile(file, kept) && !kept.empty())
        KeepSessionEndsFrom(dataFolder, EarliestSwitchOn(kept));
}

std::string SessionDurationText(const HistoryRecord& session) {
    if (session.switchOn < 0 || session.switchOff < 0)
        return {};
    const std::int64_t minutes =
        std::max<std::int64_t>(0, std::int64_t{session.switchOff} - session.switchOn) / 60;
    const std::int64_t rest = minutes % 60;
    return std::to_string(minutes / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

int AddStartRow(DateValue switchOn) {
    const int row = platform::AddItem(control::HistoryList, SessionLabel(switchOn));
    if (row >= 0)
        platform::SetCellText(control::HistoryList, row, EndColumn, RunningSessionEndText);
    return row;
}

void ShowSessionEnd(int row, const HistoryRecord& session, SessionEnd end) {
    if (row < 0)
        return;
    platform::SetCellText(control::HistoryList, row, SwitchOffColumn,
                          SessionLabel(session.switchOff));
    platform::SetCellText(control::HistoryList, row, DurationColumn, SessionDurationText(session));
    platform::SetCellText(control::HistoryList, row, EndColumn, SessionEndText(end));
}

void ShowSwitchOn(int row, DateValue switchOn) {
    if (row >= 0)
        platform::SetCellText(control::HistoryList, row, 0, SessionLabel(switchOn));
}

} // namespace lumidor
