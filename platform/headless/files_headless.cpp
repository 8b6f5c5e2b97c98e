// Implemented: the whole file seam on real files through POSIX calls. The
// share rules of the Windows opens (others may read, none may write) are
// enforced among the opens of this process, so tests can stand in for a second
// process with HoldFile; every operation meets the faults a test armed
// (faults_headless.cpp), which also name the programs that hold a file. Lacking: share rules toward
// real other processes, Windows' own path forms (drive letters, the \\?\ prefix).
#include "platform/files.h"
#include "platform/headless/file_faults_headless.h"
#include "platform/headless/headless.h"
#include "platform/headless/internal.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace lumidor {
namespace platform {

struct OpenFile {
    int descriptor = -1;
    std::string key;
    bool writer = false;
    std::filesystem::path path;
};

} // namespace platform

namespace {

struct Holders {
    int readers = 0;
    int writers = 0;
};

struct FilesState {
    std::map<std::string, Holders> holders;
    int openCount = 0;
    platform::FileFailure lastFailure = platform::FileFailure::Other;
};

FilesState filesState;

// Files are told apart by their absolute, normalised path.
std::string KeyOf(const std::filesystem::path& path) {
    return headless::NormalPath(path).string();
}

// Keeps a reason for the failure a call is about to report, and reports it.
bool Fail(platform::FileFailure why) {
    filesState.lastFailure = why;
    return false;
}

// The reason Windows would give for the POSIX error of the call that just failed.
bool FailWithErrno() {
    switch (errno) {
    case EACCES:
    case EPERM:
        return Fail(platform::FileFailure::NoPermission);
    case EROFS:
        return Fail(platform::FileFailure::ReadOnly);
    case ENOSPC:
    case EDQUOT:
        return Fail(platform::FileFailure::DiskFull);
    case ENOENT:
    case ENOTDIR:
        return Fail(platform::FileFailure::NotFound);
    default:
        return Fail(platform::FileFailure::Other);
    }
}

// A write, creation or deletion here fails as the refusal of a read-only
// medium or of a folder the user may not write to does.
bool WriteRefused(const std::filesystem::path& path) {
    const std::optional<platform::FileFailure> why = headless::RefusalOfWrite(path);
    return why && !Fail(*why);
}

bool MayOpen(const std::string& key, bool forWriting) {
    auto found = filesState.holders.find(key);
    if (found == filesState.holders.end())
        return true;
    if (forWriting)
        return found->second.readers == 0 && found->second.writers == 0;
    return found->second.writers == 0;
}

bool IsHeld(const std::string& key) {
    auto found = filesState.holders.find(key);
    return found != filesState.holders.end() &&
           (found->second.readers > 0 || found->second.writers > 0);
}

platform::OpenFile* Open(const std::filesystem::path& path, int flags, bool forWriting) {
    const std::string key = KeyOf(path);
    // Another holder: a sharing violation, which names no reason a user can act on.
    if (!MayOpen(key, forWriting)) {
        Fail(platform::FileFailure::Other);
        return nullptr;
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        Fail(platform::FileFailure::NoPermission);
        return nullptr;
    }
    if (forWriting && WriteRefused(path))
        return nullptr;
    const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        FailWithErrno();
        return nullptr;
    }
    ++filesState.openCount;
    Holders& holders = filesState.holders[key];
    (forWriting ? holders.writers : holders.readers) += 1;
    return new platform::OpenFile{descriptor, key, forWriting, path};
}

bool WriteAll(int descriptor, const std::uint8_t* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = ::write(descriptor, bytes, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return FailWithErrno();
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

bool WriteWithinBudget(const platform::OpenFile& file, const void* bytes, std::size_t count) {
    std::size_t allowed = count;
    const std::optional<platform::FileFailure> shortOfBudget = headless::SpendWriteBudget(allowed);
    const bool withinBudget = !shortOfBudget || Fail(*shortOfBudget);
    const bool written =
        WriteAll(file.descriptor, static_cast<const std::uint8_t*>(bytes), allowed);
    return withinBudget && written;
}

} // namespace

namespace headless {

std::filesystem::path NormalPath(const std::filesystem::path& path) {
    std::error_code error;
    auto absolute = std::filesystem::absolute(path, error);
    return (error ? path : absolute).lexically_normal();
}

void ResetFiles() {
    filesState = FilesState{};
}

platform::OpenFile* OpenAsAnotherProcess(const std::filesystem::path& path, bool forWriting) {
    platform::OpenFile* file =
        forWriting ? Open(path, O_RDWR | O_CREAT, true) : Open(path, O_RDONLY, false);
    if (file != nullptr)
        --filesState.openCount;
    return file;
}

int FileOpenCount() {
    return filesState.openCount;
}

} // namespace headless

namespace platform {

OpenFile* OpenForReading(const std::filesystem::path& path) {
    return Open(path, O_RDONLY, false);
}

OpenFile* OpenForReadingAndWriting(const std::filesystem::path& path) {
    return Open(path, O_RDWR | O_CREAT, true);
}

OpenFile* OpenExistingForReadingAndWriting(const std::filesystem::path& path) {
    return Open(path, O_RDWR, true);
}

OpenFile* CreateAnew(const std::filesystem::path& path) {
    headless::NoteFile("create", path);
    return Open(path, O_RDWR | O_CREAT | O_TRUNC, true);
}

std::size_t ReadBytes(OpenFile* file, void* buffer, std::size_t count) {
    if (file == nullptr)
        return 0;
    // Bytes beyond the read budget fail as a read error does: not read, 0 from then on.
    const std::size_t allowed = headless::ReadAllowance(count);
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    std::size_t total = 0;
    while (total < allowed) {
        const ssize_t got = ::read(file->descriptor, bytes + total, allowed - total);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        total += static_cast<std::size_t>(got);
    }
    headless::SpendReadBudget(total);
    return total;
}

bool WriteBytes(OpenFile* file, const void* bytes, std::size_t count) {
    if (file == nullptr || !file->writer)
        return false;
    headless::NoteFile("write", file->path);
    headless::SpendWriteDelay();
    return WriteWithinBudget(*file, bytes, count);
}

bool SeekTo(OpenFile* file, std::uint64_t offset) {
    return file != nullptr && ::lseek(file->descriptor, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

bool SeekToEnd(OpenFile* file) {
    return file != nullptr && ::lseek(file->descriptor, 0, SEEK_END) >= 0;
}

std::optional<std::uint64_t> FileLength(OpenFile* file) {
    struct stat info {};
    if (file == nullptr || ::fstat(file->descriptor, &info) != 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

bool FlushFile(OpenFile* file) {
    if (file == nullptr)
        return false;
    headless::NoteFile("flush", file->path);
    if (headless::FlushesFail())
        return Fail(platform::FileFailure::Other);
    return ::fsync(file->descriptor) == 0;
}

bool CloseFile(OpenFile* file) {
    if (file == nullptr)
        return false;
    auto found = filesState.holders.find(file->key);
    if (found != filesState.holders.end()) {
        (file->writer ? found->second.writers : found->second.readers) -= 1;
        if (found->second.readers == 0 && found->second.writers == 0)
            filesState.holders.erase(found);
    }
    const bool closed = ::close(file->descriptor) == 0;
    delete file;
    return closed;
}

bool ReplaceFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    headless::NoteFile("replace", path);
    headless::SpendWriteDelay();
    // Windows refuses to rename over a file that someone holds open.
    if (IsHeld(KeyOf(path)))
        return Fail(platform::FileFailure::Other);
    std::filesystem::path sibling = path;
    sibling += ReplacementSuffix;
    ScopedFile file(Open(sibling, O_RDWR | O_CREAT | O_TRUNC, true));
    if (file == nullptr)
        return false;
    bool ok = WriteWithinBudget(*file, bytes.data(), bytes.size());
    ok = ok && (::fsync(file->descriptor) == 0 || FailWithErrno());
    ok = CloseFile(std::move(file)) && ok;
    ok = ok && (::rename(sibling.c_str(), path.c_str()) == 0 || FailWithErrno());
    if (!ok)
        ::unlink(sibling.c_str());
    return ok;
}

std::optional<std::vector<FolderEntry>> ListFolder(const std::filesystem::path& folder) {
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr)
        return std::nullopt;
    std::vector<FolderEntry> entries;
    while (dirent* entry = ::readdir(listing)) {
        FolderEntry found{entry->d_name, false};
        struct stat info {};
        if (::fstatat(::dirfd(listing), entry->d_name, &info, 0) == 0)
            found.isFolder = S_ISDIR(info.st_mode);
        entries.push_back(std::move(found));
    }
    ::closedir(listing);
    return entries;
}

bool MakeFolder(const std::filesystem::path& path) {
    if (path.empty())
        return Fail(platform::FileFailure::NotFound);
    // Windows reports an existing name before it looks at the rights.
    if (::access(path.c_str(), F_OK) == 0)
        return Fail(platform::FileFailure::Other);
    if (WriteRefused(path))
        return false;
    return ::mkdir(path.c_str(), 0777) == 0 || FailWithErrno();
}

bool RemoveFile(const std::filesystem::path& path) {
    headless::NoteFile("delete", path);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return FailWithErrno();
    if (S_ISDIR(info.st_mode))
        return Fail(platform::FileFailure::NoPermission);
    if (IsHeld(KeyOf(path)))
        return Fail(platform::FileFailure::Other);
    if (WriteRefused(path))
        return false;
    return ::unlink(path.c_str()) == 0 || FailWithErrno();
}

FileFailure LastFileFailure() {
    return filesState.lastFailure;
}

std::vector<std::string> ProgramsHoldingFile(const std::filesystem::path& path) {
    return headless::HoldersNamedFor(path);
}

PathInfo QueryPath(const std::filesystem::path& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return {};
    return {true, S_ISDIR(info.st_mode), static_cast<std::uint64_t>(info.st_size)};
}

} // namespace platform
} // namespace lumidor
