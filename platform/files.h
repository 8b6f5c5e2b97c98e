// Files and folders. Every open allows other processes to read the file at the
// same time and none to write it, so a reader and a writer exclude each other.
// The sibling that ReplaceFileAtomically writes is its own and shared with none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumidor::platform {

// An open file; each platform defines it.
struct OpenFile;

// Existing files only.
OpenFile* OpenForReading(const std::filesystem::path& path);
// Creates the file when it is missing and keeps the contents when it is not.
OpenFile* OpenForReadingAndWriting(const std::filesystem::path& path);
// Existing files only: whether a file may be written, without creating it.
OpenFile* OpenExistingForReadingAndWriting(const std::filesystem::path& path);
// Creates the file, or empties an existing one.
OpenFile* CreateAnew(const std::filesystem::path& path);

// Reads up to count bytes at the file position; returns how many were read (0
// at the end of the file or on an error).
std::size_t ReadBytes(OpenFile* file, void* buffer, std::size_t count);
// Writes all bytes at the file position, or reports failure.
bool WriteBytes(OpenFile* file, const void* bytes, std::size_t count);
bool SeekTo(OpenFile* file, std::uint64_t offset);
bool SeekToEnd(OpenFile* file);
std::optional<std::uint64_t> FileLength(OpenFile* file);
// Makes the bytes written so far durable: on the disk, not only in the
// system's cache. False when they may not be.
bool FlushFile(OpenFile* file);
// Closes the file; false when its buffered data could not be written.
bool CloseFile(OpenFile* file);

// Owns an open file and closes it when it goes, on every path:
// `ScopedFile file(OpenForReading(path));`, then `file.get()` for the calls.
struct FileCloser {
    void operator()(OpenFile* file) const { CloseFile(file); }
};
using ScopedFile = std::unique_ptr<OpenFile, FileCloser>;

// Closes the owned file now, where a caller must know whether its buffered
// data was written.
inline bool CloseFile(ScopedFile file) {
    return CloseFile(file.release());
}

// The name ReplaceFileAtomically gives the sibling: the target's name and this.
// One left behind by a crash is a replacement that never took place; the
// target is the file that counts.
inline constexpr std::string_view ReplacementSuffix = ".new";

// Writes the bytes to a sibling file, makes them durable, then renames the
// sibling over the target in one step: a reader or a crash sees either the old
// file whole or the new one whole. The rename fails while another process has
// the target open, as a write open would.
bool ReplaceFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

struct FolderEntry {
    std::string name; // UTF-8
    bool isFolder = false;
};

// Every entry of the folder, "." and ".." included where the platform yields
// them, in the platform's order. Empty optional when the folder cannot be listed.
std::optional<std::vector<FolderEntry>> ListFolder(const std::filesystem::path& folder);

// Creates one folder; the parent must exist. False when it exists already or
// cannot be made.
bool MakeFolder(const std::filesystem::path& path);
// Deletes a file (never a folder).
bool RemoveFile(const std::filesystem::path& path);

struct PathInfo {
    bool exists = false;
    bool isFolder = false;
    std::uint64_t size = 0;
};
PathInfo QueryPath(const std::filesystem::path& path);

// Why a file or folder operation failed, in the terms a user can act on.
enum class FileFailure {
    NoPermission, // the user may not write there (an access list, a share's rights)
    ReadOnly,     // the medium is write-protected
    DiskFull,
    NotFound, // the folder or a part of its path is missing, or the medium is gone
    Other,    // anything else, such as a file another program holds
};

// The reason the last failed operation above gave; Other before any failed.
// Only a failure sets it, so a later success leaves it as it was.
FileFailure LastFileFailure();

// The names of the programs that hold the file open, as the system names them
// to the user, where it tells; empty where it does not (another computer's
// handle on a share, a system that keeps it to itself).
std::vector<std::string> ProgramsHoldingFile(const std::filesystem::path& path);

} // namespace lumidor::platform
