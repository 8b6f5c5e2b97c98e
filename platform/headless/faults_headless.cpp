// Implemented: the faults a test arms for the headless files: a write budget
// that runs out (a full disk, a removed medium), a folder whose writes are
// refused (write protection, missing rights), a read budget (a bad sector, a
// share that drops), flushes that fail, a write that takes its time (a share
// that does not answer), and files held open by another process, with the
// names of the programs the system gives for them. Lacking: faults that come
// and go by themselves.
#include "platform/headless/file_faults_headless.h"
#include "platform/headless/headless.h"
#include "platform/headless/internal.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace lumidor {
namespace {

struct FaultsState {
    std::vector<platform::ScopedFile> heldByOthers;
    long long writeBudget = -1;
    platform::FileFailure budgetFailure = platform::FileFailure::DiskFull;
    long long readBudget = -1;
    bool flushesFail = false;
    // Writes at or below this folder fail with refusedWhy; none when empty.
    std::string refusedFolder;
    platform::FileFailure refusedWhy = platform::FileFailure::Other;
    // Seconds the next write or replacement takes; 0 for none.
    int writeDelay = 0;
    std::map<std::string, std::vector<std::string>> holderNames;
};

FaultsState faults;

} // namespace

namespace headless {

void ResetFaults() {
    // Closed first, through the files, so that their share holds go with them.
    ReleaseHeldFiles();
    faults = FaultsState{};
}

std::optional<platform::FileFailure> RefusalOfWrite(const std::filesystem::path& path) {
    const std::string& folder = faults.refusedFolder;
    if (folder.empty())
        return std::nullopt;
    const std::string target = NormalPath(path).string();
    const bool below = target.starts_with(folder) &&
                       (target.size() == folder.size() || target[folder.size()] == '/');
    if (!below)
        return std::nullopt;
    return faults.refusedWhy;
}

std::optional<platform::FileFailure> SpendWriteBudget(std::size_t& count) {
    if (faults.writeBudget < 0)
        return std::nullopt;
    if (static_cast<long long>(count) <= faults.writeBudget) {
        faults.writeBudget -= static_cast<long long>(count);
        return std::nullopt;
    }
    count = static_cast<std::size_t>(faults.writeBudget);
    faults.writeBudget = 0;
    return faults.budgetFailure;
}

std::size_t ReadAllowance(std::size_t count) {
    if (faults.readBudget < 0)
        return count;
    return std::min(count, static_cast<std::size_t>(faults.readBudget));
}

void SpendReadBudget(std::size_t count) {
    if (faults.readBudget >= 0)
        faults.readBudget -= static_cast<long long>(count);
}

bool FlushesFail() {
    return faults.flushesFail;
}

void SpendWriteDelay() {
    if (faults.writeDelay > 0)
        AdvanceClocks(std::exchange(faults.writeDelay, 0));
}

std::vector<std::string> HoldersNamedFor(const std::filesystem::path& path) {
    const auto found = faults.holderNames.find(NormalPath(path).string());
    return found == faults.holderNames.end() ? std::vector<std::string>{} : found->second;
}

bool HoldFile(const std::filesystem::path& path, bool forWriting) {
    platform::ScopedFile file(OpenAsAnotherProcess(path, forWriting));
    if (file == nullptr)
        return false;
    faults.heldByOthers.push_back(std::move(file));
    return true;
}

void ReleaseHeldFiles() {
    faults.heldByOthers.clear();
}

void SetWriteBudget(long long bytes, platform::FileFailure why) {
    faults.writeBudget = bytes < 0 ? -1 : bytes;
    faults.budgetFailure = why;
}
void RefuseWritesIn(const std::filesystem::path& folder, platform::FileFailure why) {
    std::string normal = folder.empty() ? std::string() : NormalPath(folder).string();
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    faults.refusedFolder = normal;
    faults.refusedWhy = why;
}
void SetReadBudget(long long bytes) {
    faults.readBudget = bytes < 0 ? -1 : bytes;
}
void FailFlushes(bool fail) {
    faults.flushesFail = fail;
}
void DelayNextWrite(int seconds) {
    faults.writeDelay = std::max(seconds, 0);
}
void SetProgramsHoldingFile(const std::filesystem::path& path, std::vector<std::string> names) {
    faults.holderNames[NormalPath(path).string()] = std::move(names);
}

} // namespace headless
} // namespace lumidor
