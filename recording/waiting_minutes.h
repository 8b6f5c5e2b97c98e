// Minutes counted in memory that have not reached their usage file yet, because
// the file could not be read or written at their count.
//
// They are kept apart from the record, as one entry per file: the entry's Week
// and Year name the file, and its counters hold only the minutes the file
// lacks. So they can be added onto whatever the file holds once it can be read
// again, and a record that never saw the file is never written over it.
#pragma once

#include "recording/usage_files.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <vector>

namespace lumidor {

// Whether two records belong to the same file: the same Week and Year.
inline bool SameFile(const WeekRecord& a, const WeekRecord& b) {
    return a.Week == b.Week && a.Year == b.Year;
}
inline bool SameFile(const YearRecord& a, const YearRecord& b) {
    return a.Year == b.Year;
}

// The record of the same file with zero counters.
inline WeekRecord EmptyRecordOf(const WeekRecord& file) {
    return WeekRecord{file.Week, file.Year, {}};
}
inline YearRecord EmptyRecordOf(const YearRecord& file) {
    return YearRecord{file.Year, {}};
}

// Nothing bounds a stored counter; a damaged file holding the largest value
// stays there rather than overflowing.
inline void AddToCounter(std::int32_t& counter, std::int32_t minutes) {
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

template <class Record>
void ForgetWaiting(std::vector<Record>& waiting, const Record& file) {
    std::erase_if(waiting, [&](const Record& minutes) { return SameFile(minutes, file); });
}

// Counts one minute into `current`, the record in memory, for the file of
// `file`. A record of another file is first replaced by an empty one of this
// file that takes the minutes still waiting for it. The minute also waits
// until a write of the file stores it.
template <class Record>
void CountInto(Record& current, std::vector<Record>& waiting, const Record& file, int counter) {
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

} // namespace lumidor
