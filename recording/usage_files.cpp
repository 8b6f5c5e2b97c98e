#include "recording/usage_files.h"

#include "recording/waiting_minutes.h"

#include "core/bytes.h"
#include "core/data_folder.h"
#include "platform/files.h"

#include <algorithm>
#include <vector>

namespace lumidor {
namespace {

constexpr int FirstRecordedYear = 1970;
constexpr int LastRecordedYear = 2038;
constexpr int LastWeek = 53;
constexpr std::string_view UsageFileExtension = ".dat";

// Plain decimal of one to four digits without sign or leading zero, within
// lowest .. highest.
std::optional<int> ParsePlainNumber(std::string_view digits, int lowest, int highest) {
    if (digits.empty() || digits.size() > 4 || digits.front() == '0')
        return std::nullopt;
    int value = 0;
    for (char digit : digits) {
        if (digit < '0' || digit > '9')
            return std::nullopt;
        value = value * 10 + (digit - '0');
    }
    if (value < lowest || value > highest)
        return std::nullopt;
    return value;
}

std::optional<std::string_view> StemOfUsageFile(std::string_view name) {
    if (name.size() <= UsageFileExtension.size() || !name.ends_with(UsageFileExtension))
        return std::nullopt;
    return name.substr(0, name.size() - UsageFileExtension.size());
}

bool IsRecordedYear(int year) {
    return year >= FirstRecordedYear && year <= LastRecordedYear;
}

// A longer file keeps what lies beyond its record. Tails beyond this are
// damage nobody reads; copying them every minute would cost more than it keeps.
constexpr std::uint64_t LongestKeptTail = 64 * 1024;

// The bytes after the record in an existing file: empty when there are none,
// no value when they exist but cannot be read or are too long to copy.
std::optional<std::vector<std::uint8_t>> TailBeyond(const std::filesystem::path& path,
                                                    std::size_t recordSize) {
    const platform::PathInfo info = platform::QueryPath(path);
    if (!info.exists || info.size <= recordSize)
        return std::vector<std::uint8_t>{};
    if (info.size - recordSize > LongestKeptTail)
        return std::nullopt;
    platform::OpenFile* file = platform::OpenForReading(path);
    if (file == nullptr)
        return std::nullopt;
    std::vector<std::uint8_t> tail(static_cast<std::size_t>(info.size - recordSize));
    const bool read = platform::SeekTo(file, recordSize) &&
                      platform::ReadBytes(file, tail.data(), tail.size()) == tail.size();
    platform::CloseFile(file);
    if (!read)
        return std::nullopt;
    return tail;
}

// Writes the record at offset 0 in place, keeping any tail however long.
bool StoreRecordInPlace(const std::filesystem::path& path, std::span<const std::uint8_t> record) {
    platform::OpenFile* file = platform::OpenForReadingAndWriting(path);
    if (file == nullptr)
        return false;
    bool stored =
        platform::SeekTo(file, 0) && platform::WriteBytes(file, record.data(), record.size());
    stored = platform::CloseFile(file) && stored;
    return stored;
}

// The record replaces the file's first bytes in one step, so a write cut
// short or a crash leaves the old record whole: a counter carrying into its
// next byte must never be stored half. A new file is exactly one record long;
// a longer one keeps its tail. False when the record may not have been stored.
bool StoreRecordBytes(const std::filesystem::path& path, std::span<const std::uint8_t> record) {
    std::optional<std::vector<std::uint8_t>> tail = TailBeyond(path, record.size());
    if (!tail) {
        if (platform::QueryPath(path).size > record.size() + LongestKeptTail)
            return StoreRecordInPlace(path, record);
        return false;
    }
    std::vector<std::uint8_t> bytes(record.begin(), record.end());
    bytes.insert(bytes.end(), tail->begin(), tail->end());
    return platform::ReplaceFileAtomically(path, bytes);
}

WeekRecordBytes Encode(const WeekRecord& record) {
    return EncodeWeekRecord(record);
}
YearRecordBytes Encode(const YearRecord& record) {
    return EncodeYearRecord(record);
}
WeekRecord Decode(const WeekRecordBytes& bytes) {
    return DecodeWeekRecord(bytes);
}
YearRecord Decode(const YearRecordBytes& bytes) {
    return DecodeYearRecord(bytes);
}

// The file a record's own Week and Year name, whatever the current date is;
// empty for a record that names no usage file.
std::filesystem::path OwnFilePath(const std::filesystem::path& dataFolder,
                                  const WeekRecord& record) {
    if (!IsRecordedYear(record.Year) || record.Week < 1 || record.Week > LastWeek)
        return {};
    return WeeksFolder(dataFolder) / WeekFileName(record.Year, record.Week);
}

std::filesystem::path OwnFilePath(const std::filesystem::path& dataFolder,
                                  const YearRecord& record) {
    if (!IsRecordedYear(record.Year))
        return {};
    return MonthsFolder(dataFolder) / YearFileName(record.Year);
}

// The bytes the file has replace the first bytes of the record; the rest keep
// what they held.
template <class Record>
FileRead LoadRecord(const std::filesystem::path& path, Record& record) {
    platform::OpenFile* file = platform::OpenForReading(path);
    if (file == nullptr)
        return platform::QueryPath(path).exists ? FileRead::Unreadable : FileRead::Missing;
    auto bytes = Encode(record);
    // Read aside first: the seam does not promise to leave unread bytes alone.
    decltype(bytes) read{};
    const std::optional<std::uint64_t> length = platform::FileLength(file);
    const std::size_t count = platform::ReadBytes(file, read.data(), read.size());
    platform::CloseFile(file);
    // A read that stops short of the file's end failed; what it gave is not
    // what the file holds.
    if (!length || count < std::min<std::uint64_t>(*length, read.size()))
        return FileRead::Unreadable;
    if (count == 0)
        return FileRead::Empty;
    std::copy_n(read.begin(), count, bytes.begin());
    record = Decode(bytes);
    return FileRead::Read;
}

// Reads the current file into the record in memory. The file lacks the
// minutes still waiting for it, so a record taken from it gets them back.
template <class Record>
FileRead ReadCurrentFile(const std::filesystem::path& path, const Record& file, Record& current,
                         const std::vector<Record>& waiting) {
    const FileRead found = LoadRecord(path, current);
    if (found == FileRead::Read && SameFile(current, file)) {
        if (const Record* minutes = WaitingFor(waiting, file))
            AddMinutes(current, *minutes);
    }
    return found;
}

template <class Record>
bool WriteCurrentFile(const std::filesystem::path& path, const Record& file, const Record& current,
                      std::vector<Record>& waiting, FileRead found) {
    if (found == FileRead::Unreadable)
        return false;
    if (!StoreRecordBytes(path, Encode(current)))
        return false;
    ForgetWaiting(waiting, file);
    return true;
}

// Adds minutes waiting for a file onto what the file holds now: onto its
// record, or onto an empty one where it holds another week's or year's. A file
// that is gone (or empty) is written anew from the record in memory when that
// record is of the same file, since it includes them. False while the file
// cannot be read or written.
template <class Record>
bool StoreWaiting(const std::filesystem::path& dataFolder, const Record& minutes,
                  const Record& current) {
    const std::filesystem::path path = OwnFilePath(dataFolder, minutes);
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
    return StoreRecordBytes(path, Encode(record));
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

constexpr auto Every = [](const auto&) { return true; };

} // namespace

WeekRecordBytes EncodeWeekRecord(const WeekRecord& record) {
    WeekRecordBytes bytes{};
    bytes[0] = static_cast<std::uint8_t>(record.Week);
    StoreInt16(&bytes[1], record.Year);
    for (std::size_t day = 0; day < 7; ++day)
        StoreInt32(&bytes[3 + 4 * day], record.Minutes[day]);
    return bytes;
}

WeekRecord DecodeWeekRecord(std::span<const std::uint8_t, WeekRecordSize> bytes) {
    WeekRecord record;
    record.Week = static_cast<std::int8_t>(bytes[0]);
    record.Year = LoadInt16(&bytes[1]);
    for (std::size_t day = 0; day < 7; ++day)
        record.Minutes[day] = LoadInt32(&bytes[3 + 4 * day]);
    return record;
}

YearRecordBytes EncodeYearRecord(const YearRecord& record) {
    YearRecordBytes bytes{};
    StoreInt16(&bytes[0], record.Year);
    for (std::size_t month = 0; month < 12; ++month)
        StoreInt32(&bytes[2 + 4 * month], record.Minutes[month]);
    return bytes;
}

YearRecord DecodeYearRecord(std::span<const std::uint8_t, YearRecordSize> bytes) {
    YearRecord record;
    record.Year = LoadInt16(&bytes[0]);
    for (std::size_t month = 0; month < 12; ++month)
        record.Minutes[month] = LoadInt32(&bytes[2 + 4 * month]);
    return record;
}

int WeekdayCounter(int weekday) {
    return (weekday + 6) % 7;
}

WeekOfYear WeekOfDate(DateValue moment) {
    const int year = YearOfDate(moment);
    const int week =
        CalendarWeek(static_cast<std::int16_t>(year), static_cast<std::int8_t>(MonthOfDate(moment)),
                     static_cast<std::int8_t>(DayOfDate(moment)));
    return {year, week};
}

std::string WeekFileName(int year, int week) {
    return std::to_string(year) + "-" + std::to_string(week) + std::string(UsageFileExtension);
}

std::string YearFileName(int year) {
    return std::to_string(year) + std::string(UsageFileExtension);
}

std::optional<WeekOfYear> ParseWeekFileName(std::string_view name) {
    const auto stem = StemOfUsageFile(name);
    if (!stem)
        return std::nullopt;
    const auto dash = stem->find('-');
    if (dash == std::string_view::npos)
        return std::nullopt;
    const auto year = ParsePlainNumber(stem->substr(0, dash), FirstRecordedYear, LastRecordedYear);
    const auto week = ParsePlainNumber(stem->substr(dash + 1), 1, LastWeek);
    if (!year || !week)
        return std::nullopt;
    return WeekOfYear{*year, *week};
}

std::optional<int> ParseYearFileName(std::string_view name) {
    const auto stem = StemOfUsageFile(name);
    if (!stem)
        return std::nullopt;
    return ParsePlainNumber(*stem, FirstRecordedYear, LastRecordedYear);
}

std::filesystem::path WeekFilePath(const std::filesystem::path& dataFolder, DateValue moment) {
    const WeekOfYear week = WeekOfDate(moment);
    return WeeksFolder(dataFolder) / WeekFileName(week.year, week.week);
}

std::filesystem::path YearFilePath(const std::filesystem::path& dataFolder, DateValue moment) {
    return MonthsFolder(dataFolder) / YearFileName(YearOfDate(moment));
}

WeekRecord EmptyWeekRecord(DateValue moment) {
    const WeekOfYear week = WeekOfDate(moment);
    return WeekRecord{
        static_cast<std::int8_t>(week.week), static_cast<std::int16_t>(week.year), {}};
}

YearRecord EmptyYearRecord(DateValue moment) {
    return YearRecord{static_cast<std::int16_t>(YearOfDate(moment)), {}};
}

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
    recorder.weekRead = ReadCurrentFile(OwnFilePath(dataFolder, week), week,
                                        recorder.CurrentWeekRecord, recorder.waitingWeekMinutes);
    StoreWaitingEntries(dataFolder, recorder.waitingYearMinutes, recorder.CurrentYearRecord,
                        OfOtherFiles(year));
    recorder.yearRead = ReadCurrentFile(OwnFilePath(dataFolder, year), year,
                                        recorder.CurrentYearRecord, recorder.waitingYearMinutes);
    const auto opened = [](FileRead found) {
        return found == FileRead::Read || found == FileRead::Empty;
    };
    return opened(recorder.weekRead) && opened(recorder.yearRead);
}

bool WriteUsageRecords(const std::filesystem::path& dataFolder, DateValue moment,
                       Recorder& recorder) {
    if (moment < 0)
        return false;
    const WeekRecord week = EmptyWeekRecord(moment);
    const YearRecord year = EmptyYearRecord(moment);
    const bool weekStored =
        WriteCurrentFile(OwnFilePath(dataFolder, week), week, recorder.CurrentWeekRecord,
                         recorder.waitingWeekMinutes, recorder.weekRead);
    const bool yearStored =
        WriteCurrentFile(OwnFilePath(dataFolder, year), year, recorder.CurrentYearRecord,
                         recorder.waitingYearMinutes, recorder.yearRead);
    return weekStored && yearStored;
}

bool IsLeftoverReplacement(std::string_view name) {
    if (!name.ends_with(platform::ReplacementSuffix))
        return false;
    name.remove_suffix(platform::ReplacementSuffix.size());
    return ParseWeekFileName(name) || ParseYearFileName(name);
}

bool StoreUnsavedRecords(const std::filesystem::path& dataFolder, Recorder& recorder) {
    StoreWaitingEntries(dataFolder, recorder.waitingWeekMinutes, recorder.CurrentWeekRecord, Every);
    StoreWaitingEntries(dataFolder, recorder.waitingYearMinutes, recorder.CurrentYearRecord, Every);
    return recorder.waitingWeekMinutes.empty() && recorder.waitingYearMinutes.empty();
}

} // namespace lumidor
