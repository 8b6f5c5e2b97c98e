/*
 * Works out where the data folder lies beside the program file and checks that it and its Weeks
 * and Months subfolders exist and take files. CreateDataFolders makes the three folders in order,
 * parent first, so each subfolder's parent is already there; ProbeDataFolders runs it and then
 * writes and removes a one-byte file in each folder. Both give only the first folder that failed,
 * with the platform's reason. Paths carry a trailing separator so names can be joined on; the
 * separators are stripped only to create or report a folder.
 */
#include "core/data_folder.h"

#include "platform/files.h"

#include <array>
#include <cstdint>
#include <utility>

namespace lumidor {
namespace {

// Written and removed again to learn whether a folder takes files.
constexpr const char* WriteProbeFileName = "Lumidor-Schreibprobe.tmp";

// The data folder and its two subfolders, in the order they are made.
std::array<std::filesystem::path, 3> DataFolders(const std::filesystem::path& dataFolder) {
    return {dataFolder, WeeksFolder(dataFolder), MonthsFolder(dataFolder)};
}

} // namespace

// Scans the native string backwards for either separator; the null at the end of the array only
// closes the set. Example: "C:\Tools\app.exe" gives "C:\Tools\", and a bare "app.exe" gives an
// empty path.
std::filesystem::path FolderPartOf(const std::filesystem::path& path) {
    using Char = std::filesystem::path::value_type;
    static constexpr Char separators[] = {Char('\\'), Char('/'), Char(0)};
    const std::filesystem::path::string_type& text = path.native();
    const std::size_t last = text.find_last_of(separators);
    if (last == std::filesystem::path::string_type::npos)
        return {};
    return std::filesystem::path(text.substr(0, last + 1));
}

std::filesystem::path DataFolderFor(const std::filesystem::path& programFile) {
    // Joining an empty name adds the trailing separator: "C:\Tools\" gives "C:\Tools\Data\".
    return FolderPartOf(programFile) / "Data" / "";
}

std::filesystem::path StripTrailingSeparators(const std::filesystem::path& path) {
    auto text = path.native();
    while (!text.empty() && (text.back() == '\\' || text.back() == '/' || text.back() == ' '))
        text.pop_back();
    return std::filesystem::path(text);
}

std::optional<FolderFailure> CreateDataFolders(const std::filesystem::path& dataFolder) {
    std::optional<FolderFailure> failure;
    for (const std::filesystem::path& folder : DataFolders(dataFolder)) {
        const std::filesystem::path stripped = StripTrailingSeparators(folder);
        // An existing folder refuses to be made again; only one that is still
        // not there afterwards failed.
        if (platform::MakeFolder(stripped) || platform::QueryPath(stripped).isFolder)
            continue;
        // The loop still tries the remaining folders, but a later failure never replaces the first
        // one reported.
        if (!failure)
            failure = FolderFailure{stripped, platform::LastFileFailure()};
    }
    return failure;
}

std::optional<FolderFailure> ProbeDataFolders(const std::filesystem::path& dataFolder) {
    // Probing begins only once all three folders are there; otherwise the creation failure is the
    // answer.
    if (std::optional<FolderFailure> failure = CreateDataFolders(dataFolder))
        return failure;
    for (const std::filesystem::path& folder : DataFolders(dataFolder)) {
        const std::filesystem::path probe = folder / WriteProbeFileName;
        platform::ScopedFile file(platform::CreateAnew(probe));
        const std::uint8_t byte = 0;
        bool written = file != nullptr && platform::WriteBytes(file.get(), &byte, 1);
        // The close is tried whenever the file opened, even after a failed write, and a failed
        // close counts as a failed write.
        written = (file != nullptr && platform::CloseFile(std::move(file))) && written;
        const platform::FileFailure why = platform::LastFileFailure();
        // Removed whether or not the write succeeded, so no probe file stays behind; the reason is
        // read before this call.
        platform::RemoveFile(probe);
        if (!written)
            return FolderFailure{StripTrailingSeparators(folder), why};
    }
    return std::nullopt;
}

std::filesystem::path WeeksFolder(const std::filesystem::path& dataFolder) {
    return dataFolder / "Weeks" / "";
}

std::filesystem::path MonthsFolder(const std::filesystem::path& dataFolder) {
    return dataFolder / "Months" / "";
}

} // namespace lumidor
