// The values fixed at start and kept for the whole run.
#pragma once

#include "core/history_record.h"
#include "platform/drawing.h"
#include "platform/image.h"
#include "platform/toolkit.h"

#include <filesystem>
#include <string_view>

namespace lumidor {

// The title of every message box the program shows.
inline constexpr std::string_view MessageTitle = "Lumidor";

inline constexpr int ChartImageWidth = 365;
inline constexpr int ChartImageHeight = 220;
inline constexpr int ExportImageWidth = 365;
inline constexpr int ExportImageHeight = 240;

// Where the recording session stands; session/recording_session.h moves it
// from one state to the next.
enum class SessionState {
    Recording, // a session is open, and Session.dat follows it
    Asleep,    // the computer went to sleep: the session is appended, none is open
    EndAsked,  // Windows asked to end its session: the open session is durable
    Ended,     // the run's end appended the session: nothing more is recorded
};

struct App {
    std::filesystem::path programFile;
    std::filesystem::path programFolder; // with a trailing separator
    std::filesystem::path DataFolder;    // programFolder + "Data", with a trailing separator
    bool recordingMode = false;          // never changes during a run
    // Recording mode only: another process records into this data folder, so
    // this one records nothing and ends at once.
    bool anotherRecorderRuns = false;
    // The running session in recording mode; its switch-off is set when it is appended.
    HistoryRecord currentSession;
    // The current session is in History.dat: it is appended at most once,
    // however often its end comes.
    bool sessionAppended = false;
    SessionState sessionState = SessionState::Recording;
    // The history list's row of the current session; -1 for none.
    int startRow = -1;
    // The wall-clock moment and the monotonic uptime, in seconds, of the last
    // timer tick or of the session's begin, whichever came later: a stretch
    // without ticks on the monotonic clock is a time the computer or the
    // program did not run.
    DateValue lastTick = InvalidDate;
    std::int64_t lastTickUptime = 0;
    // The monotonic uptime of the suspend that made the run asleep.
    std::int64_t asleepSinceUptime = 0;
    // The running session of an earlier recorder is still on disk, because
    // History.dat could not take it at the start: this run's own running
    // session is not stored over it, and the shutdown tries it again first.
    bool endedSessionWaits = false;
    // Set once the start sequence has finished. A close or an end of the
    // Windows session that comes before must not shut down a half-built run:
    // its limit fields would not hold the loaded limits yet.
    bool started = false;
    // The Windows session asked to end while the run was starting; the
    // shutdown runs as soon as the start has finished.
    bool endOfSessionWaits = false;
    // Set by the shutdown sequence; an event loop that ended without it runs it then.
    bool shutdownRan = false;
    Image ChartImage;
    Image ExportImage;
    platform::ScopedFont ChartFont;
    platform::TimerId timer = 0;
};

} // namespace lumidor
