// Implemented: the whole file seam with CreateFileW and friends, for paths of
// any length. Every open shares reading only (FILE_SHARE_READ), so a reader and
// a writer of another process exclude each other.
#include "platform/files.h"
#include "platform/win32/long_path_win32.h"
#include "platform/win32/text_win32.h"

#include <windows.h>

#include <algorithm>

namespace lumidor::platform {

// Owns one Windows handle: Open allocates it with new, and only CloseFile closes the handle and
// deletes the wrapper.
struct OpenFile {
    HANDLE handle = INVALID_HANDLE_VALUE;
};

namespace {

// One value for the whole process: it is set only when a call fails and is never reset on success,
// so LastFileFailure can report an old failure after later calls succeed.
FileFailure lastFailure = FileFailure::Other;

// Folds Windows error codes into the few kinds callers tell apart; any code not listed, such as a
// sharing violation from another process holding the file, becomes Other.
FileFailure FailureOf(DWORD error) {
    switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_NETWORK_ACCESS_DENIED:
        return FileFailure::NoPermission;
    case ERROR_WRITE_PROTECT:
        return FileFailure::ReadOnly;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return FileFailure::DiskFull;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_DRIVE:
    case ERROR_NOT_READY:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return FileFailure::NotFound;
    default:
        return FileFailure::Other;
    }
}

// Keeps the reason Windows gave for the call that just failed, before any
// clean-up call replaces it; passes the failure on.
bool NoteFailure() {
    lastFailure = FailureOf(GetLastError());
    return false;
}

// The sibling was written, so the folder takes files: a rename that Windows
// denies was refused by the target, which another program holds open (or
// which is marked read-only), not by the user's rights.
bool NoteRenameFailure() {
    const DWORD error = GetLastError();
    lastFailure = error == ERROR_ACCESS_DENIED ? FileFailure::Other : FailureOf(error);
    return false;
}

OpenFile* Open(const std::filesystem::path& path, DWORD access, DWORD disposition) {
    HANDLE handle = CreateFileW(win32::FileSystemPath(path).c_str(), access, FILE_SHARE_READ,
                                nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        NoteFailure();
        return nullptr;
    }
    return new OpenFile{handle};
}

} // namespace

OpenFile* OpenForReading(const std::filesystem::path& path) {
    // OPEN_EXISTING: a missing file fails, usually as NotFound.
    return Open(path, GENERIC_READ, OPEN_EXISTING);
}

OpenFile* OpenForReadingAndWriting(const std::filesystem::path& path) {
    // OPEN_ALWAYS creates a missing file and keeps the contents of an existing one.
    return Open(path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
}

OpenFile* OpenExistingForReadingAndWriting(const std::filesystem::path& path) {
    return Open(path, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
}

OpenFile* CreateAnew(const std::filesystem::path& path) {
    // CREATE_ALWAYS empties an existing file to zero bytes.
    return Open(path, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
}

// ReadFile takes a DWORD count, so reads go in chunks of at most 1 GiB: 3 GiB takes three calls.
// End of file (zero bytes read) or an error stops the loop; the total so far is returned, and no
// failure is noted.
std::size_t ReadBytes(OpenFile* file, void* buffer, std::size_t count) {
    if (file == nullptr)
        return 0;
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    std::size_t total = 0;
    while (total < count) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(count - total, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(file->handle, bytes + total, chunk, &got, nullptr) || got == 0)
            break;
        total += got;
    }
    return total;
}

// Chunked as ReadBytes is. A write of zero bytes counts as failure so the loop cannot spin
// forever; bytes written before the failure stay in the file.
bool WriteBytes(OpenFile* file, const void* bytes, std::size_t count) {
    if (file == nullptr)
        return false;
    const auto* at = static_cast<const std::uint8_t*>(bytes);
    while (count > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(count, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file->handle, at, chunk, &written, nullptr) || written == 0)
            return NoteFailure();
        at += written;
        count -= written;
    }
    return true;
}

// Moves the position that the next ReadBytes or WriteBytes uses; a failure here is not noted for
// LastFileFailure.
bool SeekTo(OpenFile* file, std::uint64_t offset) {
    LARGE_INTEGER distance{};
    distance.QuadPart = static_cast<LONGLONG>(offset);
    return file != nullptr && SetFilePointerEx(file->handle, distance, nullptr, FILE_BEGIN);
}

bool SeekToEnd(OpenFile* file) {
    LARGE_INTEGER distance{};
    return file != nullptr && SetFilePointerEx(file->handle, distance, nullptr, FILE_END);
}

std::optional<std::uint64_t> FileLength(OpenFile* file) {
    LARGE_INTEGER size{};
    if (file == nullptr || !GetFileSizeEx(file->handle, &size))
        return std::nullopt;
    return static_cast<std::uint64_t>(size.QuadPart);
}

bool FlushFile(OpenFile* file) {
    return file != nullptr && FlushFileBuffers(file->handle) != 0;
}

// The wrapper is deleted even when CloseHandle fails, so the pointer is dead after either result.
bool CloseFile(OpenFile* file) {
    if (file == nullptr)
        return false;
    const bool closed = CloseHandle(file->handle) != 0 || NoteFailure();
    delete file;
    return closed;
}

// Writes into the sibling path+ReplacementSuffix, opened with no sharing, then renames it over the
// target. The flush comes before the rename so the target never names a file whose data has not
// reached the disk. On any failure the sibling is deleted and the target keeps its old contents.
bool ReplaceFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::filesystem::path siblingPath = path;
    siblingPath += ReplacementSuffix;
    const std::wstring sibling = win32::FileSystemPath(siblingPath);
    HANDLE handle = CreateFileW(sibling.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return NoteFailure();
    OpenFile file{handle};
    bool ok = WriteBytes(&file, bytes.data(), bytes.size());
    ok = ok && (FlushFileBuffers(handle) || NoteFailure());
    // The close runs whatever ok is, so a failed write never leaves the handle open, which would
    // stop the sibling from being deleted.
    ok = (CloseHandle(handle) || NoteFailure()) && ok;
    ok = ok && (MoveFileExW(sibling.c_str(), win32::FileSystemPath(path).c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ||
                NoteRenameFailure());
    if (!ok)
        DeleteFileW(sibling.c_str());
    return ok;
}

std::optional<std::vector<FolderEntry>> ListFolder(const std::filesystem::path& folder) {
    const std::filesystem::path pattern = folder / L"*.*";
    WIN32_FIND_DATAW found{};
    HANDLE listing = FindFirstFileW(win32::FileSystemPath(pattern).c_str(), &found);
    if (listing == INVALID_HANDLE_VALUE) {
        // An existing empty folder still lists (it has "." and ".."); only a
        // folder that cannot be opened fails.
        if (GetLastError() == ERROR_FILE_NOT_FOUND)
            return std::vector<FolderEntry>{};
        return std::nullopt;
    }
    std::vector<FolderEntry> entries;
    // The entries come in the order Windows gives them, with "." and ".." included and names
    // narrowed to UTF-8.
    do {
        entries.push_back({win32::Narrow(found.cFileName),
                           (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileW(listing, &found));
    FindClose(listing);
    return entries;
}

// An empty path fails without noting a reason; an existing folder fails as Other.
bool MakeFolder(const std::filesystem::path& path) {
    return !path.empty() &&
           (CreateDirectoryW(win32::FileSystemPath(path).c_str(), nullptr) || NoteFailure());
}

bool RemoveFile(const std::filesystem::path& path) {
    return DeleteFileW(win32::FileSystemPath(path).c_str()) || NoteFailure();
}

PathInfo QueryPath(const std::filesystem::path& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // A missing or unreadable path gives the default PathInfo. The size joins the two halves: high
    // 1 and low 0 give 4294967296.
    if (path.empty() ||
        !GetFileAttributesExW(win32::FileSystemPath(path).c_str(), GetFileExInfoStandard, &data))
        return {};
    PathInfo info;
    info.exists = true;
    info.isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    info.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return info;
}

// Only the functions that call NoteFailure set this, so a false return from SeekTo, FlushFile or
// ReadBytes leaves the older reason in place.
FileFailure LastFileFailure() {
    return lastFailure;
}

} // namespace lumidor::platform
