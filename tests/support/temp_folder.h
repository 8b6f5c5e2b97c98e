// A fresh, empty folder for one test, removed again at the end.
#pragma once

#include "core/history_record.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumidor::testing {

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const {
        return path_ / relative;
    }

  private:
    std::filesystem::path path_;
};

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
void WriteFileText(const std::filesystem::path& path, const std::string& text);
// The whole records of a history file, oldest first; a trailing piece is left out.
std::vector<HistoryRecord> ReadHistoryFile(const std::filesystem::path& path);
// The running session file Session.dat of a data folder: nothing without the
// file, an invalid record (both moments -1) for one that is not 8 bytes long.
std::optional<HistoryRecord> ReadRunningSession(const std::filesystem::path& dataFolder);
// Every whole record of Session.dat, in file order; none without the file.
std::vector<HistoryRecord> ReadRunningSessions(const std::filesystem::path& dataFolder);

} // namespace lumidor::testing
