// The recorder: the current week's and year's records in memory and the
// minutes still waiting for their files, and the way of a counted minute
// through them: read the current files, count the minute, write both records.
//
// A minute that cannot reach its file (another program holds it, or the folder
// is gone) waits apart from the record, as one entry per file: the entry's
// Week and Year name the file, and its counters hold only the minutes the file
// lacks. So they can be added onto whatever the file holds once it can be read
// again, and a record that never saw the file is never written over it.
#pragma once

#include "core/date.h"
#include "recording/usage_file_store.h"
#include "recording/usage_files.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace lumidor {

// The recording state of a run: the in-memory copies of the current week's and
// year's records, the tick counter of the minute accumulator, and the minutes
// counted that have not reached their files yet.
struct Recorder {
    WeekRecord CurrentWeekRecord{};
    YearRecord CurrentYearRecord{};
    std::int8_t TickCounter = 0;
    // One entry per file, named by its Week and Year, holding only the minutes
    // that file lacks. The current records always include the entry of their
    // own file.
    std::vector<WeekRecord> waitingWeekMinutes;
    std::vector<YearRecord> waitingYearMinutes;
    // What this minute's read found, for the write that follows it.
    FileRead weekRead = FileRead::Missing;
    FileRead yearRead = FileRead::Missing;
};

// Loads the files of the moment's week and year into the recorder's records:
// a record becomes what its file holds (the bytes a short file lacks count as
// zero), and the minutes still waiting for that file are
// added back; a file that cannot be opened leaves its record unchanged. First,
// minutes waiting for other files (an earlier week whose file was held when
// the week changed) get another chance to reach them. True when both files
// were opened.
bool ReadUsageRecords(const std::filesystem::path& dataFolder, DateValue moment,
                      Recorder& recorder);

// Counts one minute into `current`, the record in memory, for the file of
// `file`. A record of another file is first replaced by an empty one of this
// file that takes the minutes still waiting for it. The minute also waits
// until a write of the file stores it.
void CountInto(WeekRecord& current, std::vector<WeekRecord>& waiting, const WeekRecord& file,
               int counter);
void CountInto(YearRecord& current, std::vector<YearRecord>& waiting, const YearRecord& file,
               int counter);

// Stores the two records into the files of the moment's week and year at
// offset 0: a new file is exactly one record long, a longer one keeps its tail.
// Each file is replaced in one step (a sibling renamed over it), so a failed
// or interrupted write leaves the old record whole. No folder is created. A
// file that exists but could not be read at this minute is not written: it may
// hold minutes the record lacks. What is stored no longer waits. True when
// both records reached their files.
bool WriteUsageRecords(const std::filesystem::path& dataFolder, DateValue moment,
                       Recorder& recorder);

// Stores every minute still waiting into the file it belongs to, added onto
// what the file holds now. For the end of a run, when no further minute will
// give them another chance. True when nothing is left waiting.
bool StoreUnsavedRecords(const std::filesystem::path& dataFolder, Recorder& recorder);

} // namespace lumidor
