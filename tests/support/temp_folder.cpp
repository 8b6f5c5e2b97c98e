/*
 * Gives each test its own empty folder under the system temp directory and removes it, with
 * everything inside, when the TempFolder goes out of scope. Plain byte and text file helpers sit
 * alongside it. The history readers cut a file into fixed-size records with DecodeHistoryRecord.
 * The running-session reader tells apart a missing Session.dat, one of the wrong length and one
 * holding exactly one record.
 */
#include "tests/support/temp_folder.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace lumidor::testing {

TempFolder::TempFolder() {
    // The serial is shared by every TempFolder in the process, so two folders made in the same
    // clock tick still get different names.
    static std::atomic<unsigned> serial{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    const auto base = std::filesystem::temp_directory_path();
    // create_directory reports false for a name already taken; each retry takes a fresh serial,
    // and after 100 misses the constructor throws.
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate =
            base / ("lumidor-test-" + std::to_string(stamp) + "-" + std::to_string(serial++));
        std::error_code error;
        if (std::filesystem::create_directory(candidate, error)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder() {
    std::error_code error;
    // Owner rights are added back first so that a folder a test made read-only can still be
    // removed; the error code keeps both calls from throwing out of the destructor.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(path_, error);
}

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty vector, because the unopened buffer reads as
    // end of file at once.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void WriteFileText(const std::filesystem::path& path, const std::string& text) {
    // Binary mode writes the text byte for byte, with no newline translation.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::vector<HistoryRecord> ReadHistoryFile(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    std::vector<HistoryRecord> records;
    // The loop stops before a trailing piece shorter than a record, so 2.5 records' worth of bytes
    // gives two records.
    for (std::size_t at = 0; at + HistoryRecordSize <= bytes.size(); at += HistoryRecordSize)
        records.push_back(DecodeHistoryRecord(bytes.data() + at));
    return records;
}

std::vector<HistoryRecord> ReadRunningSessions(const std::filesystem::path& dataFolder) {
    return ReadHistoryFile(dataFolder / "Session.dat");
}

std::optional<HistoryRecord> ReadRunningSession(const std::filesystem::path& dataFolder) {
    const std::filesystem::path file = dataFolder / "Session.dat";
    if (!std::filesystem::exists(file))
        return std::nullopt;
    const std::vector<std::uint8_t> bytes = ReadFileBytes(file);
    // A file that exists but is not exactly one record long gives a default-constructed record
    // rather than nothing.
    if (bytes.size() != HistoryRecordSize)
        return HistoryRecord{};
    return DecodeHistoryRecord(bytes.data());
}

} // namespace lumidor::testing
