#include "history/ended_session.h"

#include "history/history_file.h"
#include "platform/files.h"
#include "recording/running_session.h"

#include <optional>

namespace lumidor {
namespace {

// Whether the last whole record of the history has this switch-on; nothing when
// the file exists but could not be read to its end.
std::optional<bool> HistoryEndsWithSessionOf(const std::filesystem::path& file,
                                             DateValue switchOn) {
    const std::optional<HistoryTail> tail = ReadHistoryTail(file, 1);
    if (!tail) {
        if (platform::QueryPath(file).exists)
            return std::nullopt;
        return false;
    }
    if (!tail->readToEnd)
        return std::nullopt;
    return !tail->newest.empty() && tail->newest.back().switchOn == switchOn;
}

} // namespace

bool RecoverEndedSession(const std::filesystem::path& dataFolder) {
    const RunningSessionFile running = ReadRunningSession(dataFolder);
    switch (running.state) {
    case RunningSessionState::None:
        return true;
    case RunningSessionState::Unreadable:
        return false;
    case RunningSessionState::Damaged:
        // A file that cannot be removed holds no session either.
        RemoveRunningSession(dataFolder);
        return true;
    case RunningSessionState::Found:
        break;
    }
    const std::filesystem::path history = dataFolder / HistoryFileName;
    const std::optional<bool> appended =
        HistoryEndsWithSessionOf(history, running.session.switchOn);
    if (!appended)
        return false;
    // A record not known to be on disk keeps its running session for the next
    // start, which then finds the record in place.
    if (!*appended && AppendHistoryRecord(history, running.session) != AppendOutcome::Stored)
        return false;
    // Once in History.dat, a file that stays is found there at the next start.
    RemoveRunningSession(dataFolder);
    return true;
}

} // namespace lumidor
