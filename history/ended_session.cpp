#include "history/ended_session.h"

#include "history/history_file.h"
#include "history/session_ends.h"
#include "platform/files.h"
#include "recording/running_session.h"

#include <algorithm>
#include <optional>

namespace lumidor {
namespace {

// The index of the newest session read from Session.dat that ends History.dat,
// -1 for none; nothing when the file exists but could not be read
// to its end.
std::optional<int> LastOneInHistory(const std::filesystem::path& file,
                                    const std::vector<EndedSession>& ended) {
    const std::optional<HistoryTail> tail = ReadHistoryTail(file, 1);
    if (!tail)
        return platform::QueryPath(file).exists ? std::nullopt : std::optional<int>(-1);
    if (!tail->readToEnd)
        return std::nullopt;
    if (tail->newest.empty())
        return -1;
    for (int at = static_cast<int>(ended.size()) - 1; at >= 0; --at) {
        const EndedSession& session = ended[static_cast<std::size_t>(at)];
        // Its own append ended it no earlier than its last counted minute; a
        // session that began in the same second and ended before is another.
        const HistoryRecord& last = tail->newest.back();
        if (session.fromSessionFile && session.record.switchOn == last.switchOn &&
            session.record.switchOff <= last.switchOff)
            return at;
    }
    return -1;
}

// A session of an earlier recorder that ended the hard way keeps a note of its
// own end, made before a failed append; one the run ended itself is noted as
// it ended.
void NoteEnd(const EndedSession& session, const std::filesystem::path& dataFolder) {
    if (session.fromSessionFile)
        NoteSessionEnd(dataFolder, session.record.switchOn, SessionEnd::HardEnd, false);
    else if (session.end != SessionEnd::Unknown)
        NoteSessionEnd(dataFolder, session.record.switchOn, session.end);
}

} // namespace

bool SessionsWaitForHistory(const std::vector<EndedSession>& ended) {
    return std::ranges::any_of(ended,
                               [](const EndedSession& session) { return !session.inHistoryFile; });
}

bool BringIntoHistory(std::vector<EndedSession>& ended, const std::filesystem::path& dataFolder) {
    const std::filesystem::path file = dataFolder / HistoryFileName;
    const bool mayBeInFile = std::ranges::any_of(ended, [](const EndedSession& session) {
        return session.fromSessionFile && !session.inHistoryFile;
    });
    if (mayBeInFile) {
        const std::optional<int> last = LastOneInHistory(file, ended);
        if (!last)
            return false;
        for (int at = 0; at <= *last; ++at)
            ended[static_cast<std::size_t>(at)].inHistoryFile = true;
    }
    // A flush puts every byte of the file on disk, those of earlier appends too.
    std::size_t durable = 0;
    for (std::size_t at = 0; at < ended.size(); ++at) {
        if (ended[at].inHistoryFile)
            continue;
        NoteEnd(ended[at], dataFolder);
        const AppendOutcome outcome = AppendHistoryRecord(file, ended[at].record);
        if (outcome == AppendOutcome::NotWritten)
            break;
        ended[at].inHistoryFile = true;
        if (outcome == AppendOutcome::Stored)
            durable = at + 1;
    }
    if (durable < ended.size() && !SessionsWaitForHistory(ended) && FlushHistoryFile(file))
        durable = ended.size();
    ended.erase(ended.begin(), ended.begin() + static_cast<std::ptrdiff_t>(durable));
    return !SessionsWaitForHistory(ended);
}

std::vector<EndedSession> EndedSessionsOf(const std::vector<HistoryRecord>& records) {
    std::vector<EndedSession> ended;
    ended.reserve(records.size());
    for (const HistoryRecord& record : records)
        ended.push_back({record, false, true, SessionEnd::Unknown});
    return ended;
}

std::vector<HistoryRecord> RecordsOf(const std::vector<EndedSession>& ended) {
    std::vector<HistoryRecord> records;
    records.reserve(ended.size());
    for (const EndedSession& session : ended)
        records.push_back(session.record);
    return records;
}

void RecoverEndedSessions(const std::filesystem::path& dataFolder) {
    const RunningSessionFile running = ReadRunningSessions(dataFolder);
    switch (running.state) {
    case RunningSessionState::None:
    case RunningSessionState::Unreadable:
        return;
    case RunningSessionState::Damaged:
        // A file that cannot be removed holds no session either.
        RemoveRunningSession(dataFolder);
        return;
    case RunningSessionState::Found:
        break;
    }
    std::vector<EndedSession> ended = EndedSessionsOf(running.sessions);
    BringIntoHistory(ended, dataFolder);
    // Rewritten only when it changed: the sessions on disk went, or a damaged
    // record was dropped. Once in History.dat, a session that stays in a file
    // that could not be rewritten is found there at the next start.
    const std::vector<HistoryRecord> left = RecordsOf(ended);
    if (left != running.sessions ||
        running.sessions.size() * HistoryRecordSize !=
            platform::QueryPath(dataFolder / RunningSessionFileName).size)
        WriteRunningSessions(dataFolder, left);
}

} // namespace lumidor
