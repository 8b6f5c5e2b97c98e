// Implemented: the program file path, its command line and the Startup folder
// as a test sets them; shell links as real marker files whose properties are
// kept for tests to read; Windows' switch for Startup items as values in
// memory. Lacking: links another program could read, a registry.
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/headless/internal.h"
#include "platform/shell.h"
#include "platform/startup_approval.h"

#include <utility>

namespace lumidor {
namespace {

// Process-wide shell values that a test sets through the headless setters and the program reads
// through the platform calls; ResetShell brings back these defaults, where the command line is the
// program file's path in quotes and the Startup folder is empty.
struct ShellState {
    std::filesystem::path programFile = "/opt/lumidor/Lumidor.exe";
    std::string commandLine = "\"/opt/lumidor/Lumidor.exe\"";
    std::filesystem::path startupFolder;
    bool shellLinkSavesAllowed = true;
    // What SaveShellLink reports through LastShellLinkFailure while saves are refused;
    // AllowShellLinkSaves sets it together with the switch.
    platform::ShellLinkFailure shellLinkRefusal = platform::ShellLinkFailure::Other;
    // Set back to Other at the start of each save, so a failure other than a refusal (empty path,
    // file not created or written) reads as Other.
    platform::ShellLinkFailure lastShellLinkFailure = platform::ShellLinkFailure::Other;
    // Keyed by the shortcut path exactly as the program passed it, not made normal, so two
    // spellings of one file make two entries.
    std::map<std::filesystem::path, platform::ShellLink> savedLinks;
    // std::less<> lets StartupApprovalOf and RemoveStartupApproval look up a string_view without
    // building a std::string.
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> startupApprovals;
    bool startupApprovalRemovable = true;
};

ShellState shellState;

} // namespace

namespace headless {

void ResetShell() {
    shellState = ShellState{};
}
void SetProgramFilePath(const std::filesystem::path& path) {
    shellState.programFile = path;
}
void SetCommandLine(const std::string& commandLine) {
    shellState.commandLine = commandLine;
}
void SetStartupFolder(const std::filesystem::path& folder) {
    shellState.startupFolder = folder;
}
void AllowShellLinkSaves(bool allowed, platform::ShellLinkFailure why) {
    shellState.shellLinkSavesAllowed = allowed;
    shellState.shellLinkRefusal = why;
}

const std::map<std::filesystem::path, platform::ShellLink>& SavedShellLinks() {
    return shellState.savedLinks;
}

// A value sets or replaces the item's bytes; nullopt removes the item, as if Windows had none for
// it.
void SetStartupApproval(const std::string& itemName,
                        std::optional<std::vector<std::uint8_t>> bytes) {
    if (bytes)
        shellState.startupApprovals[itemName] = std::move(*bytes);
    else
        shellState.startupApprovals.erase(itemName);
}
void AllowStartupApprovalRemoval(bool allowed) {
    shellState.startupApprovalRemovable = allowed;
}

} // namespace headless

namespace platform {

std::filesystem::path ProgramFilePath() {
    return shellState.programFile;
}
std::string CommandLineText() {
    return shellState.commandLine;
}
std::filesystem::path StartupFolder() {
    return shellState.startupFolder;
}

std::optional<std::vector<std::uint8_t>> StartupApprovalOf(std::string_view itemName) {
    const auto found = shellState.startupApprovals.find(itemName);
    if (found == shellState.startupApprovals.end())
        return std::nullopt;
    return found->second;
}

// An item with no entry counts as removed: the result is true even while
// AllowStartupApprovalRemoval(false) is in force, which only makes a present entry fail.
bool RemoveStartupApproval(std::string_view itemName) {
    const auto found = shellState.startupApprovals.find(itemName);
    if (found == shellState.startupApprovals.end())
        return true;
    if (!shellState.startupApprovalRemovable)
        return false;
    shellState.startupApprovals.erase(found);
    return true;
}

ShellLinkFailure LastShellLinkFailure() {
    return shellState.lastShellLinkFailure;
}

// The refusal is checked before the path, so a refused save of an empty path still reports the
// refusal reason.
bool SaveShellLink(const std::filesystem::path& shortcut, const ShellLink& link) {
    shellState.lastShellLinkFailure = ShellLinkFailure::Other;
    if (!shellState.shellLinkSavesAllowed) {
        shellState.lastShellLinkFailure = shellState.shellLinkRefusal;
        return false;
    }
    if (shortcut.empty())
        return false;
    // A real file stands for the link, so presence tests see it.
    static constexpr std::uint8_t marker[] = {'L', 0, 0, 0};
    // A null file records no link, so SavedShellLinks only ever holds shortcuts whose marker file
    // exists.
    ScopedFile file(CreateAnew(shortcut));
    if (file == nullptr)
        return false;
    const bool written = WriteBytes(file.get(), marker, sizeof marker);
    // The file is closed even when the write failed; a failed write or a failed close each return
    // false without recording the link.
    if (!CloseFile(std::move(file)) || !written)
        return false;
    shellState.savedLinks[shortcut] = link;
    return true;
}

} // namespace platform
} // namespace lumidor
