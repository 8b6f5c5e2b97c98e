// Bottom up: the records' arithmetic and the waiting lists, then the work on
// one file at a time, then a counted minute in its own order: read, count,
// write.
#include "recording/recorder.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace lumidor {
namespace {

// Whether two records belong to the same file: the same Week and Year.
bool SameFile(const WeekRecord& a, const WeekRecord& b) {
    return a.Week == b.Week && a.Year == b.Year;
}
bool SameFile(const YearRecord& a, const YearRecord& b) {
    return a.Year == b.Year;
}

// The record of the same file with zero counters.
WeekRecord EmptyRecordOf(const WeekRecord& file) {
    return WeekRecord{file.Week, file.Year, {}};
}
YearRecord EmptyRecordOf(const YearRecord& file) {
    return YearRecord{file.Year, {}};
}

// Nothing bounds a stored counter; a damaged file holding the largest value
// stays there rather than overflowing.
void AddToCounter(std::int32_t& counter, std::int32_t minutes) {
    constexpr std::int32_t Largest = std::numeric_limits<std::int32_t>::max();
    counter = minutes > 0 && counter > Largest - minutes ? Largest : counter + minutes;
}

template <class Record>
void AddMinutes(Record& into, const Record& minutes) {
    for (std::size_t counter = 0; counter < std::size(into.Minutes); ++counter)
        AddToCounter(into.Minutes[counter], minutes.Minutes[counter]);
}

// The minutes waiting for the file of `file`, or null when none wait; const
// when the list is.
template <class WaitingList, class Record>
auto WaitingFor(WaitingList& waiting, const Record& file) -> decltype(&*waiting.begin()) {
    const auto entry = std::find_if(waiting.begin(), waiting.end(),
                                    [&](const Record& minutes) { return SameFile(minutes, file); });
    return entry == waiting.end() ? nullptr : &*entry;
}

// ---- one file at a time -----------------------------------------------------

// Adds minutes waiting for a file onto what the file holds now: onto its
// record, or onto an empty one where it holds another week's or year's. A file
// that is gone (or empty) is written anew from the record in memory when that
// record is of the same file, since it includes them. False while the file
// cannot be read or written.
template <class Record>
bool StoreWaiting(const std::filesystem::path& dataFolder, const Record& minutes,
                  const Record& current) {
    const std::filesystem::path path = RecordFilePath(dataFolder, minutes);
    if (path.empty())
        return true; // a file no date can name; no minute is ever counted for it
    Record record = EmptyRecordOf(minutes);
    switch (LoadRecord(path, record)) {
    case FileRead::Unreadable:
        return false;
    case FileRead::Read:
        if (!SameFile(record, minutes))
            record = EmptyRecordOf(minutes);
        AddMinutes(record, minutes);
        break;
    case FileRead::Missing:
    case FileRead::Empty:
        if (SameFile(current, minutes))
            record = current;
        else
            AddMinutes(record, minutes);
        break;
    }
    return StoreRecord(path, record);
}

// Tries to store the waiting entries that `due` picks; an entry stays until it
// is stored.
template <class Record, class Due>
void StoreWaitingEntries(const std::filesystem::path& dataFolder, std::vector<Record>& waiting,
                         const Record& current, Due due) {
    std::erase_if(waiting, [&](const Record& minutes) {
        return due(minutes) && StoreWaiting(dataFolder, minutes, current);
    });
}

template <class Record>
auto OfOtherFiles(const Record& file) {
    return [&file](const Record& minutes) { return !SameFile(minutes, file); };
}

// Reads the current file into the record in memory. The file lacks the
// minutes still waiting for it, so a record taken from it gets them back.
template <class Record>
FileRead ReadCurrentFile(const std::filesystem::path& dataFolder, const Record& file,
                         Record& current, const std::vector<Record>& waiting) {
    const FileRead found = LoadRecord(RecordFilePath(dataFolder, file), current);
    if (found == FileRead::Read && SameFile(current, file)) {
        if (const Record* minutes = WaitingFor(waiting, file))
            AddMinutes(current, *minutes);
    }
    return found;
}

// Counts one minute into the record in memory and into the minutes waiting
// for its file.
template <class Record>
void CountMinuteInto(Record& current, std::vector<Record>& waiting, const Record& file,
                     int counter) {
    if (!SameFile(current, file)) {
        current = EmptyRecordOf(file);
        if (const Record* minutes = WaitingFor(waiting, file))
            AddMinutes(current, *minutes);
    }
    AddToCounter(current.Minutes[counter], 1);

    Record* minutes = WaitingFor(waiting, file);
    if (minutes == nullptr)
        minutes = &waiting.emplace_back(EmptyRecordOf(file));
    AddToCounter(minutes->Minutes[counter], 1);
}

// Writes the record in memory into the current file, unless the file could
// not be read at this minute: it may hold minutes the record lacks.
template <class Record>
bool WriteCurrentFile(const std::filesystem::path& dataFolder, const Record& file,
                      const Record& current, std::vector<Record>& waiting, FileRead found) {
    if (found == FileRead::Unreadable)
        return false;
    if (!StoreRecord(RecordFilePath(dataFolder, file), current))
        return false;
    // What is stored no longer waits.
    std::erase_if(waiting, [&](const Record& minutes) { return SameFile(minutes, file); });
    return true;
}

} // namespace

// ---- a counted minute: read, count, write -----------------------------------

// The current files are named by the same Week and Year as their empty
// records, so each call works out the week once.
bool ReadUsageRecords(const std::filesystem::path& dataFolder, DateValue moment,
                      Recorder& recorder) {
    if (moment < 0)
        return false;
    const WeekRecord week = EmptyWeekRecord(moment);
    const YearRecord year = EmptyYearRecord(moment);
    // The week files are read and closed before a year file is opened.
    StoreWaitingEntries(dataFolder, recorder.waitingWeekMinutes, recorder.CurrentWeekRecord,
                        OfOtherFiles(week));
    recorder.weekRead =
        ReadCurrentFile(dataFolder, week, recorder.CurrentWeekRecord, recorder.waitingWeekMinutes);
    StoreWaitingEntries(dataFolder, recorder.waitingYearMinutes, recorder.CurrentYearRecord,
                        OfOtherFiles(year));
    recorder.yearRead =
        ReadCurrentFile(dataFolder, year, recorder.CurrentYearRecord, recorder.waitingYearMinutes);
    const auto opened = [](FileRead found) {
        return found == FileRead::Read || found == FileRead::Empty;
    };
    return opened(recorder.weekRead) && opened(recorder.yearRead);
}

void CountInto(WeekRecord& current, std::vector<WeekRecord>& waiting, const WeekRecord& file,
               int counter) {
    CountMinuteInto(current, waiting, file, counter);
}

void CountInto(YearRecord& current, std::vector<YearRecord>& waiting, const YearRecord& file,
               int counter) {
    CountMinuteInto(current, waiting, file, counter);
}

bool WriteUsageRecords(const std::filesystem::path& dataFolder, DateValue moment,
                       Recorder& recorder) {
    if (moment < 0)
        return false;
    const bool weekStored =
        WriteCurrentFile(dataFolder, EmptyWeekRecord(moment), recorder.CurrentWeekRecord,
                         recorder.waitingWeekMinutes, recorder.weekRead);
    const bool yearStored =
        WriteCurrentFile(dataFolder, EmptyYearRecord(moment), recorder.CurrentYearRecord,
                         recorder.waitingYearMinutes, recorder.yearRead);
    return weekStored && yearStored;
}

// ---- end of the run ---------------------------------------------------------

bool StoreUnsavedRecords(const std::filesystem::path& dataFolder, Recorder& recorder) {
    constexpr auto Every = [](const auto&) { return true; };
    StoreWaitingEntries(dataFolder, recorder.waitingWeekMinutes, recorder.CurrentWeekRecord, Every);
    StoreWaitingEntries(dataFolder, recorder.waitingYearMinutes, recorder.CurrentYearRecord, Every);
    return recorder.waitingWeekMinutes.empty() && recorder.waitingYearMinutes.empty();
}

} // namespace lumidor
